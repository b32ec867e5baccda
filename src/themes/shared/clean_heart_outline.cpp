#include "themes/shared/clean_heart_outline.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace themes {

using engine::Vector2;

float clean_heart_halo_reach(const CleanHeartParams& in) {
  // Outside the body the alpha is the halo alone, K e^(-o / w) times a fade that only lowers it.
  const float falloff = 6.0f + 10.0f * in.energy;
  const float peak = 0.14f + 0.20f * in.energy + in.pulse * (0.08f + 0.16f * in.energy) +
                     0.18f * in.hit;
  if (peak <= 0.25f / 255.0f) return 1.0f;  // the body's soft edge ends 1 unit out
  const float reach = falloff * std::log(peak * 255.0f / 0.25f);
  return std::clamp(std::ceil(reach), 1.0f, 62.0f);
}

std::vector<Vector2> clean_heart_outline(float reach, Vector2 canvas_size) {
  // Each lobe, a square of half side 21 on its corner rounded by 4, grown by `reach` (half a
  // unit to spare): inside the diamond |x| + |y| <= sqrt 2 (25 + reach) and the box |x|, |y| <=
  // 33.7 + reach about its centre, an octagon.
  const float grown = reach + 0.5f;
  const float diamond = 1.41421356f * (25.0f + grown);
  const float box = 33.70f + grown;
  const float cut = diamond - box;
  constexpr std::array<Vector2, 3> centres{Vector2(0.0f, 19.0f), Vector2(-35.3f, -16.3f),
                                           Vector2(35.3f, -16.3f)};
  std::vector<Vector2> points;
  for (const Vector2 c : centres) {
    for (const Vector2 corner : {Vector2(box, cut), Vector2(cut, box)}) {
      for (const float sx : {-1.0f, 1.0f}) {
        for (const float sy : {-1.0f, 1.0f}) {
          const Vector2 p = c + Vector2(sx * corner.x, sy * corner.y);
          points.push_back(canvas_size * 0.5f + p * 1.22f);
        }
      }
    }
  }
  // Their convex hull (monotone chain), clockwise on screen.
  std::sort(points.begin(), points.end(),
            [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  const auto turn = [](Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<Vector2> hull(2 * points.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
    hull[k++] = points[i - 1];
  }
  hull.resize(k - 1);
  return hull;
}

}  // namespace themes
