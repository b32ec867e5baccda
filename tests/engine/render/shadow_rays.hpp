#pragma once
// What the shadow trace finds, worked out on the CPU for tests: whether a pixel's rays to the
// light's taps cross a box, and edge rows as the shadow maps upload them.

#include <cmath>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

inline float ray_cross(Vector2 a, Vector2 b) {
  return a.x * b.y - a.y * b.x;
}

inline bool segments_cross(Vector2 p, Vector2 q, Vector2 a, Vector2 b) {
  const Vector2 r = q - p, s = b - a;
  const float d = ray_cross(r, s);
  if (std::fabs(d) < 1e-6f) return false;
  const float t = ray_cross(a - p, s) / d, u = ray_cross(a - p, r) / d;
  return t > 0 && t < 1 && u >= 0 && u <= 1;
}

// Whether a ray from the pixel centre p to one of the five taps the trace uses crosses the box.
inline bool shadowed_by(Vector2 p, const Rect2& box, Vector2 light, float smoothing) {
  const Vector2 dir = light - p;
  const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y);
  const Vector2 side = length > 0 ? Vector2(-dir.y / length, dir.x / length) : Vector2();
  const Vector2 lo = box.position, hi = box.end();
  const Vector2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  for (int t = 0; t < 5; ++t) {
    const Vector2 tap = light + side * (float(t - 2) * 0.25f * smoothing);
    for (int e = 0; e < 4; ++e)
      if (segments_cross(p, tap, corners[e], corners[(e + 1) % 4])) return true;
  }
  return false;
}

// A row as the shadow maps upload it: per box its header and four edges.
inline std::vector<float> row_of(const std::vector<Rect2>& boxes) {
  std::vector<float> row;
  for (const Rect2& b : boxes) {
    const Vector2 lo = b.position, hi = b.end();
    row.insert(row.end(), {lo.x, lo.y, hi.x, hi.y, 4, 1, 0, 0});
    row.insert(row.end(), {lo.x, lo.y, hi.x, lo.y, hi.x, lo.y, hi.x, hi.y});
    row.insert(row.end(), {hi.x, hi.y, lo.x, hi.y, lo.x, hi.y, lo.x, lo.y});
  }
  return row;
}

}  // namespace engine
