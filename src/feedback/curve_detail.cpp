/*
 * Picks how many straight pieces a curve needs so that its error stays within a shared budget. The
 * budget is divided by alpha, so fainter shapes get coarser curves.
 */
#include "feedback/curve_detail.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace feedback {

int curve_chords(float radius, float sweep, float alpha, int least, int most) {
  // std::clamp needs its lower bound no greater than the upper one.
  least = std::min(least, most);
  if (radius <= 0.0f || alpha <= 0.0f) return least;
  const float slack = kCurveErrorBudget / (alpha * radius);
  if (slack >= 1.0f) return least;
  // A chord spanning angle s strays radius × (1 - cos(s / 2)) from the arc; this solves for the s
  // that uses up the allowed error.
  const float step = 2.0f * std::acos(1.0f - slack);
  return std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / step)), least, most);
}

int full_disc_chords(float radius) {
  return std::clamp(static_cast<int>(std::ceil(radius * 0.8f)), 16, 128);
}

int shadow_corner_chords(float corner, float feather, float alpha) {
  const float core = std::max(0.0f, corner - 0.5f * feather);
  // Corner 12 with feather 8 has core 8, so at most 3 chords.
  const int full = std::clamp(static_cast<int>(std::ceil(std::max(core, feather) / 3.0f)), 2, 16);
  if (feather <= 0.0f) return full;
  return curve_chords(core + feather, 0.5f * std::numbers::pi_v<float>, alpha / feather, 2, full);
}

namespace {

float distance_to_chord(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b) {
  const engine::Vector2 ab = b - a;
  const float length_squared = ab.length_squared();
  // A chord of zero length counts as its start point.
  const float u = length_squared > 0.0f ? std::clamp((p - a).dot(ab) / length_squared, 0.0f, 1.0f)
                                        : 0.0f;
  return (a + ab * u - p).length();
}

bool within(std::span<const engine::Vector2> points, std::size_t stride, float tolerance) {
  for (std::size_t i = 0; i + stride < points.size(); i += stride) {
    for (std::size_t k = i + 1; k < i + stride; ++k) {
      if (distance_to_chord(points[k], points[i], points[i + stride]) > tolerance) return false;
    }
  }
  return true;
}

}  // namespace

int polyline_stride(std::span<const engine::Vector2> points, float alpha, float margin) {
  if (points.size() < 3 || alpha <= 0.0f) return 1;
  const float tolerance = kCurveErrorBudget / (alpha * std::max(1.0f, margin));
  // The stride doubles only while it divides the segment count, which keeps the last point: 12
  // segments allow 4 at most.
  const std::size_t segments = points.size() - 1;
  std::size_t stride = 1;
  while (segments % (2 * stride) == 0 && within(points, 2 * stride, tolerance)) stride *= 2;
  return static_cast<int>(stride);
}

}  // namespace feedback
