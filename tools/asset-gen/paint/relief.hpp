#pragma once
// Lighting of height fields: the sculpted plastic, felt and clay of the looks are heights that
// are lit here by one lamp from the upper left, as the game's shaders light them.

#include <algorithm>
#include <cmath>

#include "paint/distance.hpp"

namespace assetgen::paint {

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

inline Vec3 normalized(Vec3 v) {
  const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return l > 0 ? Vec3{v.x / l, v.y / l, v.z / l} : Vec3{0, 0, 1};
}

inline float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The lamp of every picture: up and to the left of the viewer (y grows downward).
inline Vec3 lamp() {
  return normalized({-0.55f, -0.75f, 1.1f});
}

// Surface normal of a height field (heights in pixels; `relief` scales them).
inline Vec3 normal_at(const Field& height, int x, int y, float relief = 1.0f) {
  const int x0 = std::max(x - 1, 0), x1 = std::min(x + 1, height.width - 1);
  const int y0 = std::max(y - 1, 0), y1 = std::min(y + 1, height.height - 1);
  const float dx = (height.at(x1, y) - height.at(x0, y)) / std::max(1, x1 - x0) * relief;
  const float dy = (height.at(x, y1) - height.at(x, y0)) / std::max(1, y1 - y0) * relief;
  return normalized({-dx, -dy, 1.0f});
}

inline float diffuse(Vec3 n, Vec3 light = lamp()) {
  return std::max(0.0f, dot(n, light));
}

// Blinn-Phong highlight toward a viewer straight in front.
inline float specular(Vec3 n, float power, Vec3 light = lamp()) {
  const Vec3 h = normalized({light.x, light.y, light.z + 1.0f});
  return std::pow(std::max(0.0f, dot(n, h)), power);
}

}  // namespace assetgen::paint
