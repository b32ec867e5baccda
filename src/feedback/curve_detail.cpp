#include "feedback/curve_detail.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace feedback {

int curve_chords(float radius, float sweep, float alpha, int least, int most) {
  least = std::min(least, most);
  if (radius <= 0.0f || alpha <= 0.0f) return least;
  const float slack = kCurveErrorBudget / (alpha * radius);
  if (slack >= 1.0f) return least;
  const float step = 2.0f * std::acos(1.0f - slack);
  return std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / step)), least, most);
}

int full_disc_chords(float radius) {
  return std::clamp(static_cast<int>(std::ceil(radius * 0.8f)), 16, 128);
}

int shadow_corner_chords(float corner, float feather, float alpha) {
  const float core = std::max(0.0f, corner - 0.5f * feather);
  const int full = std::clamp(static_cast<int>(std::ceil(std::max(core, feather) / 3.0f)), 2, 16);
  if (feather <= 0.0f) return full;
  return curve_chords(core + feather, 0.5f * std::numbers::pi_v<float>, alpha / feather, 2, full);
}

}  // namespace feedback
