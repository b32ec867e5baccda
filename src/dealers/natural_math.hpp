#pragma once
// Small numeric helpers of the dealers' formulas.

namespace dealers {

// Unclamped: t outside [0, 1] extrapolates.
constexpr double lerp(double a, double b, double t) {
  return a + (b - a) * t;
}

}  // namespace dealers
