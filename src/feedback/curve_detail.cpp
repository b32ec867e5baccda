#include "feedback/curve_detail.hpp"

#include <algorithm>
#include <cmath>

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

}  // namespace feedback
