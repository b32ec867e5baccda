// The Opal clear's drawing beneath its captions: the light along the cleared lines, the two
// glows behind the word and the refractions with their sparks. Everything soft is drawn first
// and the sparks' solid cores after it, so the renderer keeps the glows in one batch rather
// than switching between the glow and flat colour for every spark.

#include <cmath>

#include "feedback/effect_math.hpp"
#include "feedback/line_clears/opal/opal_clears.hpp"

namespace line_clears {

using feedback::smoothstep;

void OpalClears::_draw() {
  if (palette_.size() < 6 || !field_.has_area()) return;
  const float age = float(age_);
  const float end = float(end_time());
  const float t = float(age_ - _word_time());
  const float fade = 1.0f - smoothstep(end - 0.54f, end, age);
  _draw_reflections_on_board();
  _draw_word_glow(t, fade);
  _draw_refractions(t, fade);
}

void OpalClears::_draw_reflections_on_board() {
  for (std::size_t i = 0; i < axes_.size(); ++i) {
    const opal::LineLight light = opal::line_light(axes_[i], int(i), float(age_));
    if (!light.shown) continue;
    for (const opal::LineGlow& glow : light.glows)
      _soft_spot(glow.point, glow.size, palette_[std::size_t(glow.palette_role)], glow.opacity);
  }
}

void OpalClears::_draw_word_glow(float t, float fade) {
  const float opacity = smoothstep(-0.07f, 0.23f, t) * fade;
  if (opacity <= 0.0f) return;
  const float edge = _caption_edge();
  const float shimmer = (std::sin(t * (2.10f + 0.04f * float(tier_))) + 1.0f) / 2.0f;
  const Vector2 center = title().get_position() + Vector2(0.0f, 14.0f);
  _soft_spot(center, {2.05f * edge, 140.0f}, palette_[MIDDLE], opacity * (0.29f + 0.14f * shimmer));
  // A second, paler glow swings from left to right with the shimmer.
  _soft_spot(center + Vector2(engine::lerpf(-0.45f * edge, 0.40f * edge, shimmer), 26.0f),
             {1.07f * edge, 98.0f}, palette_[ACCENT],
             opacity * (light_edition_ ? 0.12f : 0.20f));
}

void OpalClears::_draw_refractions(float t, float fade) {
  const std::vector<opal::Refraction> all = opal::refractions(tier_, _caption_edge(), t, fade);
  const int sparks = opal::sparks_per_refraction(tier_);
  for (const opal::Refraction& r : all) {
    const opal::FlashPose flash = opal::flash_pose(r, tier_);
    if (!flash.shown) continue;
    _soft_spot(r.origin, flash.size, flash.tone, flash.opacity);
    for (int i = 0; i < sparks; ++i) {
      const opal::SparkPose spark = opal::spark_pose(r, i, tier_);
      if (spark.shown)
        _soft_spot(spark.point, Vector2(6.8f, 6.8f) * spark.radius, spark.tone, spark.alpha * 0.83f);
    }
  }
  for (const opal::Refraction& r : all) {
    if (!opal::flash_pose(r, tier_).shown) continue;
    for (int i = 0; i < sparks; ++i) {
      const opal::SparkPose spark = opal::spark_pose(r, i, tier_);
      if (!spark.shown || spark.alpha <= 0.0f) continue;
      // Light cores on the dark board, dark ones on the light edition's.
      const Color core = light_edition_ ? spark.tone.darkened(0.25f) : spark.tone.lightened(0.64f);
      draw_circle(spark.point, 0.65f * spark.radius, core.with_alpha(spark.alpha), true, -1, true);
    }
  }
}

}  // namespace line_clears
