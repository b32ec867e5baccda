#pragma once
// The Chrome look's line-clear effect and the base of the glitch and neon effects. The tier's
// word in wide, nearly rigid chrome letters drops into place and lands with a flash of light;
// from two lines on "Combo" and the number stand above it in the same letters. A flash runs
// along every cleared line, a soft glow lies behind the word and one to six bursts of glinting
// metal flakes break around it. Each tier has its own silver, from which the whole palette
// comes; nothing is random and everything drawn is a function of the age.
//
// The glitch and neon effects run this launch and this pose first, then repaint the captions
// and draw their own motifs instead; they keep its timing, its letter layout and its time left.

#include <memory>
#include <string_view>

#include "engine/render/shader.hpp"
#include "engine/render/texture.hpp"
#include "feedback/line_clears/chrome/chrome_tables.hpp"
#include "feedback/line_clears/lettering/clear_progression.hpp"

namespace line_clears {

inline constexpr const char* CHROME_SHADER = "feedback/line-clears/chrom-clears/chrome_lettering";

// The chrome letters with their landing light, shared by every caption that wears them.
std::shared_ptr<engine::Shader> chrome_lettering_shader();

class ChromeClears : public ClearProgression {
 public:
  void launch_tier(int line_count, int combo_value, const Rect2& area,
                   std::span<const std::int32_t> rows, std::span<const std::int32_t> columns,
                   float pitch) override;
  double bonus_time() const final;
  double end_time() const final;
  // Half the drawn (stretched) title width plus 19 units.
  float _caption_edge() const final;

 protected:
  double _word_time() const final;
  void _process(double delta) final;
  void _update_pose() override;
  void _draw() override;

  // Lays `caption` out in chrome letters: one glyph per character from the chrome image,
  // spaced with the chrome tracking, resting at `base_scale` or smaller so that the stretched
  // word keeps within `limit`.
  void _set_chrome_caption(Caption& caption, std::string_view text, float base_scale, float limit);
  // Has every later pose of `caption` stretch it across and stiffen its letters.
  static void _settle_chrome_letters(Caption& caption);

 private:
  void draw_lane_flashes();
  void draw_reflection(Vector2 origin, float e, float opacity, float strength, int k);
  void draw_flake_or_dot(const chrome::FlakePose& flake);
  void draw_flake(Vector2 point, float size, float angle, float opacity, float flip, float flash);

  std::shared_ptr<engine::Texture> main_atlas_;
  std::shared_ptr<engine::Texture> chrome_atlas_;
};

}  // namespace line_clears
