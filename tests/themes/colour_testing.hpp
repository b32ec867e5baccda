/*
 * Compares engine colours with room for 8-bit rounding and converts them to and from HSV in double
 * precision, with hue as a fraction of a turn in both directions.
 */
#pragma once
// Colour helpers for the look tests: 8-bit comparison and an independent double-precision HSV.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/math.hpp"

namespace themes::testing {

inline std::string hex(const engine::Color& c) {
  return c.to_html(false);
}

// Every channel within `steps` 8-bit steps.
inline ::testing::AssertionResult near_8bit(const engine::Color& got, const engine::Color& want,
                                            int steps = 1) {
  // The extra half step absorbs float rounding at the limit: one step allows 1.5 / 255, about
  // 0.0059, per channel. A NaN channel fails, since its comparison is false.
  const float tol = (static_cast<float>(steps) + 0.5f) / 255.0f;
  if (std::fabs(got.r - want.r) <= tol && std::fabs(got.g - want.g) <= tol &&
      std::fabs(got.b - want.b) <= tol && std::fabs(got.a - want.a) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << hex(got) << " is not " << hex(want);
}

struct Hsv {
  double h = 0, s = 0, v = 0;
};

inline Hsv to_hsv(const engine::Color& c) {
  const double r = c.r, g = c.g, b = c.b;
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
  Hsv out{0, hi > 0 ? d / hi : 0, hi};
  // Greys leave here with hue 0, because the hue below divides by d.
  if (d <= 0) return out;
  double h = hi == r ? (g - b) / d : hi == g ? 2 + (b - r) / d : 4 + (r - g) / d;
  h /= 6;
  // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.083, stored as 0.917.
  out.h = h < 0 ? h + 1 : h;
  return out;
}

inline engine::Color from_hsv(Hsv x, double alpha = 1.0) {
  const double h6 = x.h * 6;
  // The remainder folds hue 1 back onto sector 0, so it gives the same colour as hue 0.
  const int i = static_cast<int>(std::floor(h6)) % 6;
  const double f = h6 - std::floor(h6);
  const double p = x.v * (1 - x.s), q = x.v * (1 - x.s * f), t = x.v * (1 - x.s * (1 - f));
  double r = 0, g = 0, b = 0;
  switch (i) {
    case 0:
      r = x.v, g = t, b = p;
      break;
    case 1:
      r = q, g = x.v, b = p;
      break;
    case 2:
      r = p, g = x.v, b = t;
      break;
    case 3:
      r = p, g = q, b = x.v;
      break;
    case 4:
      r = t, g = p, b = x.v;
      break;
    default:
      r = x.v, g = p, b = q;
      break;
  }
  return {float(r), float(g), float(b), float(alpha)};
}

}  // namespace themes::testing
