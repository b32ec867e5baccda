#pragma once
// The Retro look's line-clear effect, a member of the opal family: the opal timing and caption
// poses, but no smooth lettering. The captions are posed and hidden, and in their place the
// tier's word and, from two lines on, the "COMBO %d" badge are drawn letter by letter in the
// LCD bitmap font, stepped on whole font pixels with a hard shadow, while square pixel bursts
// pop round the word at the tier's beats. The dispatcher reads its first palette colour as the
// face and hands the contrasting combo colour back as the badge tint.

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/bitmap_font.hpp"
#include "feedback/line_clears/opal/opal_clears.hpp"
#include "feedback/line_clears/retro/retro_text.hpp"

namespace line_clears {

namespace retro {
inline constexpr Color AMBER = Color::hex_rgb(0xFFDB73);   // the badge before any tint
inline constexpr Color CREAM = Color::hex_rgb(0xFFF2D2);   // pixel highlights
inline constexpr Color SHADOW = Color::hex_rgb(0x30252B);  // hard shadows
// The tier's face and side colours.
Color lit(int tier);
Color trail(int tier);
}  // namespace retro

class RetroClears : public OpalClears {
 public:
  RetroClears();

  void launch_tier(int line_count, int combo_value, const Rect2& area,
                   std::span<const std::int32_t> rows, std::span<const std::int32_t> columns,
                   float pitch) override;
  void set_options(const EffectOptions& options) override;
  void set_badge_tint(Color tint) override { badge_tint_ = tint; }

  const std::string& headline() const { return headline_; }
  const std::string& badge() const { return badge_; }
  Color badge_tint() const { return badge_tint_; }
  // While set the effect draws nothing (the milestone celebration has the screen).
  bool skip_for_milestone() const { return skip_for_milestone_; }
  void set_skip_for_milestone(bool skip) { skip_for_milestone_ = skip; }
  // The LCD font, loaded on the first launch (null when it is missing: nothing is drawn).
  const std::shared_ptr<engine::BitmapFont>& font() const { return font_; }

 protected:
  void _draw() override;

 private:
  void _draw_pixel_text(std::string_view word, Vector2 centre, float unit, float time, float fade,
                        bool compact);
  void _draw_pixel_burst(const retro::BurstCue& cue, float elapsed, float fade);

  std::string headline_;
  std::string badge_;
  Color badge_tint_ = retro::AMBER;
  bool skip_for_milestone_ = false;
  std::shared_ptr<engine::BitmapFont> font_;
  bool font_tried_ = false;
};

}  // namespace line_clears
