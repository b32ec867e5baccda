#pragma once
// The curves every effect is posed with: a smooth step, a hump that rises and falls back inside
// a window, and the fractional part. Effects compute every pose from their age through these.

#include <cmath>

#include "engine/core/math.hpp"

namespace feedback {

// 0 up to a, 1 from b, 3u² - 2u³ between (u = (x - a) / (b - a)).
inline float smoothstep(float a, float b, float x) {
  if (b == a) return x < a ? 0.0f : 1.0f;
  const float u = engine::clampf((x - a) / (b - a), 0.0f, 1.0f);
  return u * u * (3.0f - 2.0f * u);
}

// sin(π · smoothstep(a, b, x)): 0 before a, 1 halfway, 0 again from b.
inline float hump(float a, float b, float x) {
  return std::sin(engine::kPi * smoothstep(a, b, x));
}

// x - floor(x), always in [0, 1).
inline float frac(float x) {
  return x - std::floor(x);
}

}  // namespace feedback
