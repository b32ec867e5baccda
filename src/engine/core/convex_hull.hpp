#pragma once

#include <array>
#include <cstddef>

#include "engine/core/math.hpp"

namespace engine {

// Twice the signed area of the triangle o, a, b: positive when it turns counter-clockwise.
float turn(Vector2 o, Vector2 a, Vector2 b);

// The convex hull of eight points (a box's corners as seen on screen, two rectangles' corners),
// counter-clockwise, written into the first entries; returns how many it holds.
std::size_t convex_hull(std::array<Vector2, 8>& points);

}  // namespace engine
