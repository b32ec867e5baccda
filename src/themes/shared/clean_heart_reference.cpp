/*
 * Computes a single heart pixel from its arguments alone, with no stored state. The pixel function
 * converts uv to heart units and takes one signed distance there; body coverage, halo and bevel
 * all follow from that distance, while light and shine also use the position.
 */
#include "themes/shared/clean_heart_reference.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace themes {
namespace {

using engine::Vector2;

float smoothstep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// A square of side 50 with corners rounded at 4, standing on a corner.
float rounded_diamond(Vector2 offset) {
  constexpr float c = 0.70710678f;  // cos 45° = sin 45°
  const Vector2 turned(c * offset.x - c * offset.y, c * offset.x + c * offset.y);
  // The inner half side 21 plus the radius 4 makes the half side 25; subtracting 4 at the end
  // rounds the corners.
  const Vector2 q(std::fabs(turned.x) - 21.0f, std::fabs(turned.y) - 21.0f);
  const Vector2 outside(std::max(q.x, 0.0f), std::max(q.y, 0.0f));
  return outside.length() + std::min(std::max(q.x, q.y), 0.0f) - 4.0f;
}

}  // namespace

float clean_heart_distance(Vector2 p) {
  constexpr std::array<Vector2, 3> centres{Vector2(0.0f, 19.0f), Vector2(-35.3f, -16.3f),
                                           Vector2(35.3f, -16.3f)};
  float d = rounded_diamond(p - centres[0]);
  for (std::size_t i = 1; i < centres.size(); ++i) d = std::min(d, rounded_diamond(p - centres[i]));
  return d;
}

engine::Color clean_heart_pixel(Vector2 uv, const CleanHeartParams& in) {
  const Vector2 p = (uv - Vector2(0.5f, 0.5f)) * in.canvas_size / 1.22f;
  const float d = clean_heart_distance(p);
  const float body = 1.0f - smoothstep(-0.7f, 1.0f, d);
  // Held at 0 inside, so the exponential starts at 1 on the edge instead of growing inward.
  const float o = std::max(d, 0.0f);
  const float halo =
      std::exp(-o / (6.0f + 10.0f * in.energy)) * (1.0f - body) *
      (0.14f + 0.20f * in.energy + in.pulse * (0.08f + 0.16f * in.energy) + 0.18f * in.hit) *
      (1.0f - smoothstep(38.0f, 62.0f, o));
  // Peaks at d = -2, two units inside the edge.
  const float bevel_x = (d + 2.0f) / 1.8f;
  const float bevel = std::exp(-bevel_x * bevel_x);
  const float lit = std::clamp((18.0f - p.y - 0.35f * p.x) / 80.0f, 0.0f, 1.0f);
  const float shade = 0.78f + 0.26f * lit;
  const float gleam = bevel * (0.22f + 0.36f * lit);
  const float band = (0.70f * p.x + 0.30f * p.y - 48.0f * std::sin(0.63f * in.clock)) / 7.0f;
  // Full from 3 units inside the edge outward and gone deeper than 12, so the moving band lights
  // the rim, not the middle.
  const float shine = std::exp(-band * band) * smoothstep(-12.0f, -3.0f, d) * 0.22f * in.animated;
  const engine::Color colour(
      in.tint.r * shade + 1.0f * gleam + shine, in.tint.g * shade + 0.96f * gleam + shine,
      in.tint.b * shade + 1.0f * gleam + shine, body * (0.82f + 0.12f * in.energy) + halo);
  return colour.clamped();
}

}  // namespace themes
