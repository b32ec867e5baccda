#pragma once
// The Apricot look's line-clear effect for three to eight lines, and the base every other look's
// effect extends. One of the fixed tier words as a faceted word with a sweeping glint, "Combo"
// and the number on a faceted plate above it, light running along the cleared lines, seeds
// flying from the lines' ends into the word and one ornament per tier (sway, relay, swirl,
// waves, violet and pink fireworks). Everything it draws lies beneath its captions and is a
// function of its age: the only random draws are the seeds, made once per launch.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/texture.hpp"
#include "feedback/line_clears/lettering/line_clear_effect.hpp"
#include "feedback/line_clears/lettering/progression_tables.hpp"

namespace line_clears {

class ClearProgression : public LineClearEffect {
 public:
  void launch_tier(int line_count, int combo_value, const Rect2& area,
                   std::span<const std::int32_t> rows, std::span<const std::int32_t> columns,
                   float pitch) override;
  double bonus_time() const override;
  double end_time() const override;

  // The turquoise edition's mix of all six colours; the dispatcher sets it before each launch
  // from the look record's aqua flag.
  void set_aqua(bool aqua) { aqua_ = aqua; }
  bool aqua() const { return aqua_; }
  void set_options(const EffectOptions& options) override {
    if (options.aqua) aqua_ = *options.aqua;
  }

  const std::vector<LaneAxis>& axes() const { return axes_; }
  const std::vector<Seed>& seeds() const { return seeds_; }
  // The title's half width plus 19 units: how far the ornaments reach beside the word.
  virtual float _caption_edge() const;

 protected:
  // Lanes along the cleared rows, then columns, across `area`.
  void _set_axes(const Rect2& area, std::span<const std::int32_t> rows,
                 std::span<const std::int32_t> columns, float pitch);
  // Sets the title from the main atlas with V and ü taken from the Apricot glyph image, counting
  // the word's width with those glyphs' own widths.
  void _set_title(std::string_view word, float base_scale, float limit);
  static float _loop_opacity(float phase);
  // A five-cornered seed in the middle colour, its x stretched by `width`.
  void _draw_seed(Vector2 point, float turn, float radius, float opacity, float width = 1.0f);

  double _word_time() const override;
  void _process(double delta) override;
  void _update_pose() override;
  void _draw() override;

  std::vector<LaneAxis> axes_;
  std::vector<Seed> seeds_;

 private:
  enum class Layer { Glow, Solid };
  // A soft spot; the largest as the glow's rings (draw_glow_rings) rather than its texture.
  void spot(Vector2 point, Vector2 size, Color tone, float opacity);
  void draw_lanes();
  void draw_letter_glow(float t, float fade);
  void draw_seed_paths();
  void draw_ornament(float t, float fade, Layer layer);
  void draw_sway(float t, float o);
  void draw_relay(float t, float o, Layer layer);
  void draw_swirl(float t, float o);
  void draw_waves(float t, float o);
  void draw_fireworks(float t, float fade, Layer layer);
  void draw_burst(Vector2 origin, float e, float radius, int motes, float spin, float fade,
                  Layer layer);
  void draw_badge(float c);

  bool aqua_ = false;
  std::shared_ptr<engine::Texture> extra_atlas_;
};

}  // namespace line_clears
