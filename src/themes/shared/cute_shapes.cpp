#include "themes/shared/cute_shapes.hpp"

#include <cmath>
#include <numbers>

namespace themes {

const std::vector<engine::Vector2>& CuteShapes::heart() {
  // The classic heart curve divided by 16, turned so that the tip points down.
  static const std::vector<engine::Vector2> points = [] {
    std::vector<engine::Vector2> out;
    out.reserve(HEART_POINTS);
    for (int i = 0; i < HEART_POINTS; ++i) {
      const double t = 2 * std::numbers::pi * i / HEART_POINTS;
      const double x = std::pow(std::sin(t), 3);
      const double y = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) -
                         std::cos(4 * t)) / 16;
      out.emplace_back(static_cast<float>(x), static_cast<float>(y));
    }
    return out;
  }();
  return points;
}

}  // namespace themes
