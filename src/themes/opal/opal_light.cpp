/*
 * Moves one ray's age forward and turns it into the beam for the frame. The fields start with an
 * age past their duration, so the first moving update draws a ray from the generator. After that,
 * update draws a new one whenever the crossing has ended.
 */
#include "themes/opal/opal_light.hpp"

#include <algorithm>
#include <cmath>

namespace themes {

namespace {

float smoothstep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void OpalLight::draw_ray(engine::Rng& rng) {
  // The order of the draws is part of the stream the other visual effects share.
  opal_ray_age = -rng.randf_range(PAUSE_MIN, PAUSE_MAX);
  opal_ray_duration = rng.randf_range(DURATION_MIN, DURATION_MAX);
  opal_ray_width = float(rng.randf_range(0.065, 0.23));
  opal_ray_width_end = float(rng.randf_range(0.065, 0.25));
  opal_ray_softness = float(rng.randf_range(22.0, 145.0));
  opal_ray_strength = float(rng.randf_range(0.42, 1.05));
  const float angle = float(rng.randf_range(0.22, 0.77));
  opal_ray_direction = {std::cos(angle), std::sin(angle)};
  opal_ray_reverse = rng.randf() < 0.5;
}

OpalBeam OpalLight::update(double delta, bool moving, engine::Rng& rng) {
  if (moving) {
    opal_ray_age += std::clamp(delta, 0.0, 0.1);
    if (opal_ray_age > opal_ray_duration) draw_ray(rng);
  }
  // A waiting ray has a negative age, which clamps to 0; the fade-in below then gives it strength
  // 0.
  const float progress = std::clamp(float(opal_ray_age / opal_ray_duration), 0.0f, 1.0f);
  const float travel = progress * progress * (3.0f - 2.0f * progress);
  // The beam coordinate of the screen's far corner (1, 1).
  const float span = opal_ray_direction.x + opal_ray_direction.y;
  OpalBeam beam;
  // Starts and ends 0.35 outside the screen's span: with direction (0.91, 0.42) the centre runs
  // from -0.35 to 1.68.
  beam.centre = -0.35f + (span + 0.70f) * (opal_ray_reverse ? 1.0f - travel : travel);
  beam.width = engine::lerpf(opal_ray_width, opal_ray_width_end, travel);
  beam.softness = opal_ray_softness;
  beam.strength = opal_ray_strength * smoothstep(0.0f, 0.12f, progress) *
                  (1.0f - smoothstep(0.88f, 1.0f, progress));
  beam.direction = opal_ray_direction;
  // The age stood still, so the same ray goes on once motion returns.
  if (!moving) {
    beam.centre = 0.48f * span;
    beam.strength = 0.28f;
  }
  return beam;
}

}  // namespace themes
