#include "themes/shared/glass_lux_rules.hpp"

#include <algorithm>
#include <cmath>

namespace themes {

namespace {

// A sine a few units of the last place apart moves the scaled hash by about a hundredth; the
// arguments of the shader's range reduction stay that exact well past a long session's clock.
constexpr float kFlickerMargin = 0.03f;
constexpr float kLargestArgument = 4096.0f;

}  // namespace

std::optional<float> steady_tube_live(float clock, float motion, float seed) {
  const float n = std::floor(clock * 9.0f * motion) + seed;
  if (!std::isfinite(n) || std::abs(n) > kLargestArgument) return std::nullopt;
  const float scaled = std::sin(n) * 43758.5453f;
  const float flicker = scaled - std::floor(scaled);
  if (flicker < kFlickerMargin || flicker > 0.93f - kFlickerMargin ||
      std::abs(flicker - 0.18f) < kFlickerMargin) {
    return std::nullopt;
  }
  return 0.88f + 0.12f * (flicker >= 0.18f ? 1.0f : 0.0f);
}

float glass_impulse_power(int lines) {
  return lines <= 0 ? 0.55f : std::min(1.45f, 0.85f + 0.15f * float(lines));
}

float lux_impulse_power(int lines) {
  return lines <= 0 ? 0.65f : std::min(2.0f, 0.8f + 0.22f * float(lines));
}

}  // namespace themes
