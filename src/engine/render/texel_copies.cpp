#include "engine/render/texel_copies.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
// Positions carried through transforms land a few millionths off whole pixels: far too little
// to move a pixel centre across an edge or a texel's read off its texel.
constexpr float kSnap = 1.0f / 1024.0f;

// `value` rounded, when it lies that close to a whole number.
std::optional<float> whole(float value) {
  const float near = std::round(value);
  if (!std::isfinite(value) || std::fabs(value - near) > kSnap) return std::nullopt;
  return near;
}

struct Corner {
  float x, y, u, v;
};

}  // namespace

std::optional<std::vector<TexelCopy>> texel_copies(std::span<const CanvasVertex> vertices,
                                                   std::span<const std::uint32_t> indices,
                                                   int texture_width, int texture_height,
                                                   int target_width, int target_height) {
  if (indices.empty() || indices.size() % 6 != 0) return std::nullopt;
  std::vector<TexelCopy> copies;
  copies.reserve(indices.size() / 6);
  for (std::size_t first = 0; first < indices.size(); first += 6) {
    std::array<Corner, 6> corner{};
    for (std::size_t k = 0; k < 6; ++k) {
      const std::uint32_t i = indices[first + k];
      if (i >= vertices.size()) return std::nullopt;
      const CanvasVertex& p = vertices[i];
      const auto x = whole(p.x), y = whole(p.y), u = whole(p.u), v = whole(p.v);
      if (p.color != kWhite || !x || !y || !u || !v) return std::nullopt;
      corner[k] = {*x, *y, *u, *v};
    }
    const Corner& a = corner[0];
    // Every corner moved by the same whole number of pixels from its texel: unscaled.
    const float dx = a.x - a.u, dy = a.y - a.v;
    float x0 = a.x, x1 = a.x, y0 = a.y, y1 = a.y;
    for (const Corner& p : corner) {
      if (p.x - p.u != dx || p.y - p.v != dy) return std::nullopt;
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    // Two triangles on the rectangle's corners that leave out opposite corners fill it.
    int left_out[2] = {0, 0};
    for (int t = 0; t < 2; ++t) {
      int seen = 0;
      for (int k = 0; k < 3; ++k) {
        const Corner& p = corner[std::size_t(t * 3 + k)];
        if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return std::nullopt;
        seen |= 1 << ((p.x == x1 ? 1 : 0) | (p.y == y1 ? 2 : 0));
      }
      if (seen == 0b1110) left_out[t] = 0;
      else if (seen == 0b1101) left_out[t] = 1;
      else if (seen == 0b1011) left_out[t] = 2;
      else if (seen == 0b0111) left_out[t] = 3;
      else return std::nullopt;  // a corner twice
    }
    if ((left_out[0] ^ left_out[1]) != 3) return std::nullopt;
    const float u0 = x0 - dx, v0 = y0 - dy, u1 = x1 - dx, v1 = y1 - dy;
    if (u0 < 0 || v0 < 0 || u1 > float(texture_width) || v1 > float(texture_height))
      return std::nullopt;
    // The sampling clamp must leave every texel of the rectangle as it is.
    for (std::size_t k = 0; k < 6; ++k) {
      const CanvasVertex& p = vertices[indices[first + k]];
      if (p.clamp_x0 > u0 + kSnap || p.clamp_y0 > v0 + kSnap || p.clamp_x1 < u1 - kSnap ||
          p.clamp_y1 < v1 - kSnap)
        return std::nullopt;
    }
    // Pixels past the target's edges are dropped by a draw as by a copy.
    const int left = std::max(int(x0), 0), top = std::max(int(y0), 0);
    const int right = std::min(int(x1), target_width), bottom = std::min(int(y1), target_height);
    if (right <= left || bottom <= top) continue;
    copies.push_back(
        {int(u0) + left - int(x0), int(v0) + top - int(y0), left, top, right - left, bottom - top});
  }
  return copies;
}

}  // namespace engine
