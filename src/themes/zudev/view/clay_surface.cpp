#include "themes/zudev/view/clay_surface.hpp"

#include <algorithm>
#include <cmath>

#include "themes/zudev/view/clay_frame.hpp"

namespace themes {
namespace {

float fposmod(float x, float m) {
  const float r = std::fmod(x, m);
  return r < 0.0f ? r + m : r;
}

float smooth_step(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// The photo spans 10.047 world units across and 1285 / 137 row pitches deep, the board's
// centre 662.5 pixels down its 1285.
constexpr float kPhotoWidth = 10.047f;
constexpr float kPhotoDepth = ClayFrame::Z_STEP * 1285.0f / 137.0f;
constexpr float kPhotoOriginZ = -(662.5f / 1285.0f - 0.5f) * kPhotoDepth;

}  // namespace

float rounded_box(engine::Vector2 p, engine::Vector2 half_size, float r) {
  const float qx = std::fabs(p.x) - half_size.x + r;
  const float qy = std::fabs(p.y) - half_size.y + r;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

float board_height(engine::Vector2 p) {
  constexpr float kHalfX = 4.0f * ClayFrame::CELL;
  constexpr float kHalfZ = 4.0f * ClayFrame::Z_STEP;
  if (std::fabs(p.x) > kHalfX || std::fabs(p.y) > kHalfZ) return ClayFrame::RIM;
  const engine::Vector2 offset{fposmod(p.x + kHalfX, ClayFrame::CELL) - 0.5f * ClayFrame::CELL,
                               fposmod(p.y + kHalfZ, ClayFrame::Z_STEP) - 0.5f * ClayFrame::Z_STEP};
  const float d = rounded_box(offset, {0.499f, 0.48f * ClayFrame::Z_STEP}, 0.155f);
  return ClayFrame::RIM - 0.155f * (1.0f - smooth_step(-0.15f, 0.012f, d));
}

engine::Vector2 receiver_uv(float x, float z, float h) {
  const float slide = std::tan(ClayFrame::TILT) * (h - ClayFrame::WELL_FLOOR);
  return {(x + 0.020f) / kPhotoWidth + 0.5f, (z - slide - kPhotoOriginZ) / kPhotoDepth + 0.5f};
}

engine::MeshArrays receiver_arrays() {
  constexpr int n = kReceiverGrid;
  engine::MeshArrays arrays;
  arrays.positions.reserve(n * n);
  arrays.normals.reserve(n * n);
  arrays.uvs.reserve(n * n);
  for (int row = 0; row < n; ++row) {
    for (int column = 0; column < n; ++column) {
      const float x = (static_cast<float>(column) / 8.0f - 5.0f) * ClayFrame::CELL;
      const float z = (static_cast<float>(row) / 8.0f - 5.0f) * ClayFrame::Z_STEP;
      const float h = board_height({x, z});
      arrays.positions.push_back({x, h, z});
      arrays.normals.push_back({0.0f, 1.0f, 0.0f});
      arrays.uvs.push_back(receiver_uv(x, z, h));
    }
  }
  arrays.indices.reserve(static_cast<std::size_t>(n - 1) * (n - 1) * 6);
  for (int row = 0; row < n - 1; ++row) {
    for (int column = 0; column < n - 1; ++column) {
      const auto a = static_cast<std::uint32_t>(row * n + column);
      const std::uint32_t c = a + n;
      // Counter-clockwise seen from above (+x right, +z toward the viewer).
      arrays.indices.insert(arrays.indices.end(), {a, c, a + 1, a + 1, c, c + 1});
    }
  }
  return arrays;
}

engine::AABB ground_under_board() {
  // The camera's rays climb tan(TILT) = 0.24 along +z per unit of height, so between the
  // ground's lowest relief and the rim a ray moves 0.13 units; another 0.1 keeps the photo's
  // mipmaps off its fading edge. The relief lifts the ground between -0.16 and +0.09.
  constexpr float kHalfX = 4.15f, kHalfZ = 4.30f;
  constexpr float kLow = ClayFrame::GROUND - 0.17f, kHigh = ClayFrame::GROUND + 0.10f;
  return engine::AABB({-kHalfX, kLow, -kHalfZ}, {2 * kHalfX, kHigh - kLow, 2 * kHalfZ});
}

}  // namespace themes
