#pragma once
// Small shared outlines for the juice effects' particles.

#include <vector>

#include "engine/core/math.hpp"

namespace themes {

struct CuteShapes {
  static constexpr int HEART_POINTS = 32;

  // The unit heart as a closed polygon of 32 points (the last joins the first): x from -1 to 1,
  // the notch at (0, -0.3125), the tip down at (0, 1.0625) on a screen whose y grows down.
  // Built once and shared by every caller, which must not change it.
  static const std::vector<engine::Vector2>& heart();
};

}  // namespace themes
