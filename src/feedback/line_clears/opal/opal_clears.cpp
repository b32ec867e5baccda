/*
 * Launches an opal clear and steps it by age. launch_tier() fixes the tier, palette and captions,
 * then each _process() adds to the age and either stops the effect or poses the captions again.
 * The timing getters look up their tables by tier_, so the tier has to be set before they are
 * used.
 */
#include "feedback/line_clears/opal/opal_clears.hpp"

#include <algorithm>
#include <cmath>

#include "feedback/effect_math.hpp"

namespace line_clears {

using feedback::smoothstep;

// The static local loads the shader on the first call and hands the same instance to later
// callers.
std::shared_ptr<engine::Shader> opal_lettering_shader() {
  static const std::shared_ptr<engine::Shader> shader = engine::Shader::load(OPAL_SHADER);
  return shader;
}

void OpalClears::launch_tier(int line_count, int combo_value, const Rect2& area,
                             std::span<const std::int32_t> rows,
                             std::span<const std::int32_t> columns, float pitch) {
  tier_ = std::clamp(line_count, 1, opal::TIERS);
  _set_axes(area, rows, columns, pitch);
  seeds_.clear();  // the progression's seeds are not part of this effect
  launch_impact(0, combo_value, area, rows, pitch);
  // The palette is built from the light flag as it stands now, so options must be set before the
  // launch to reach the caption colours.
  const std::array<Color, 6> p = opal::palette(opal::TINTS[std::size_t(opal::row(tier_))],
                                               light_edition_);
  palette_.assign(p.begin(), p.end());
  _set_title(WORDS[std::size_t(opal::row(tier_))], opal::title_base_scale(tier_),
             opal::title_width_limit(tier_));
  combo().set_visible(tier_ >= 2);
  combo_number().set_visible(tier_ >= 2);
  for (Caption* caption : {&title(), &combo(), &combo_number()}) {
    _paint_caption(*caption, PaintKind::Opal, opal_lettering_shader(), palette_);
    caption->paint().set_shader_parameter("light_edition", light_edition_ ? 1.0f : 0.0f);
    caption->paint().set_shader_parameter("spectrum", opal::spectrum(tier_));
  }
  // The number a little brighter than the word beside it.
  combo_number().set_colors(palette_[LIGHT].lightened(0.17f), palette_[MIDDLE].lightened(0.11f),
                            palette_[FOOT], palette_[WALL], palette_[DARK]);
  // Poses the captions at once, so they do not wait for the first _process() step.
  _update_pose();
}

// p is indexed unchecked and must hold entries for the five roles used here.
void OpalClears::_paint_caption(Caption& caption, PaintKind kind,
                                std::shared_ptr<engine::Shader> shader,
                                const std::vector<Color>& p) {
  caption.set_paint(kind, std::move(shader));
  caption.set_colors(p[LIGHT], p[MIDDLE], p[FOOT], p[WALL], p[DARK]);
}

double OpalClears::bonus_time() const {
  return opal::BONUS[std::size_t(opal::row(tier_))];
}

double OpalClears::end_time() const {
  return opal::HOLDS[std::size_t(opal::row(tier_))];
}

// The word's clock starts WORD_ADVANCE before the reveal, so times measured from it are negative
// until the word begins to enter.
double OpalClears::_word_time() const {
  return opal::REVEALS[std::size_t(opal::row(tier_))] - WORD_ADVANCE;
}

void OpalClears::set_options(const EffectOptions& options) {
  if (options.light_edition) light_edition_ = *options.light_edition;
}

void OpalClears::_process(double delta) {
  age_ += delta;
  // The end test comes before posing, so no pose is made at or past the lifetime: tier 1 stops at
  // 1.94 s.
  if (age_ >= end_time()) {
    stop();
    return;
  }
  _update_pose();
}

void OpalClears::_update_pose() {
  const float age = float(age_);
  const float t = float(age_ - _word_time());
  const float end = float(end_time());
  // The word lands 13 units low and 8 % narrow and settles within 0.19 s.
  const float settle = smoothstep(0.0f, 0.19f, t);
  Caption& word = title();
  // pose() comes first because the shift and the narrowing build on the position and scale it
  // leaves.
  word.pose(t * 1.62f, smoothstep(end - 0.43f, end, age), 20.0f, false, false);
  word.translate({0.0f, (1.0f - settle) * 13.0f});
  word.set_scale(word.get_scale() * Vector2(engine::lerpf(0.92f, 1.0f, settle), 1.0f));
  // The badges are gone 0.16 s before the end, while the word is still fading: at tier 1 they fade
  // from 1.33 to 1.78 s, the word from 1.51 to 1.94 s.
  const float badge_fade = smoothstep(end - 0.61f, end - 0.16f, age);
  const float b = float(age_ - opal::REVEALS[std::size_t(opal::row(tier_))]);
  combo().pose((b - 0.17f) * 1.43f, badge_fade, -61.0f, true, false);
  combo_number().pose((b - 0.27f) * 1.41f, badge_fade, -66.0f, true, false);
  queue_redraw();
}

}  // namespace line_clears
