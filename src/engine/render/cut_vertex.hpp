#pragma once
// A canvas vertex with its colour unpacked, for cutting triangles on the CPU (clips, and what an
// opaque layer covers): its attributes interpolate linearly along an edge.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/canvas_batcher.hpp"

namespace engine {

struct CutVertex {
  float x, y, u, v;
  float color[4];
  float clamp[4];
};

inline CutVertex unpack(const CanvasVertex& v) {
  CutVertex c{v.x, v.y, v.u, v.v, {}, {v.clamp_x0, v.clamp_y0, v.clamp_x1, v.clamp_y1}};
  for (int k = 0; k < 4; ++k) c.color[k] = static_cast<float>((v.color >> (8 * k)) & 0xFFu);
  return c;
}

inline CanvasVertex pack(const CutVertex& c) {
  std::uint32_t color = 0;
  for (int k = 0; k < 4; ++k)
    color |= static_cast<std::uint32_t>(std::lround(std::clamp(c.color[k], 0.0f, 255.0f)))
             << (8 * k);
  return {c.x, c.y, c.u, c.v, color, c.clamp[0], c.clamp[1], c.clamp[2], c.clamp[3]};
}

inline CutVertex lerp(const CutVertex& a, const CutVertex& b, float t) {
  CutVertex r = a;
  r.x = a.x + (b.x - a.x) * t;
  r.y = a.y + (b.y - a.y) * t;
  r.u = a.u + (b.u - a.u) * t;
  r.v = a.v + (b.v - a.v) * t;
  for (int k = 0; k < 4; ++k) r.color[k] = a.color[k] + (b.color[k] - a.color[k]) * t;
  return r;
}

}  // namespace engine
