/*
 * Computes a convex hull in place, sweeping the sorted points forwards and then backwards and
 * using turn to drop points that do not bend counter-clockwise.
 */
#include "engine/core/convex_hull.hpp"

#include <algorithm>

namespace engine {

float turn(Vector2 o, Vector2 a, Vector2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Monotone chain: the lower then the upper chain over the points sorted by x.
std::size_t convex_hull(std::array<Vector2, 8>& points) {
  std::sort(points.begin(), points.end(),
            [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::array<Vector2, 17> h{};
  std::size_t k = 0;
  for (const Vector2 p : points) {
    while (k >= 2 && turn(h[k - 2], h[k - 1], p) <= 0) --k;
    h[k++] = p;
  }
  // Keeps the upper chain from popping the lower chain's last point, which both share.
  const std::size_t lower = k + 1;
  for (std::size_t i = points.size() - 1; i-- > 0;) {
    while (k >= lower && turn(h[k - 2], h[k - 1], points[i]) <= 0) --k;
    h[k++] = points[i];
  }
  // The upper chain ends on the starting point again, so that repeat is left out.
  const std::size_t n = std::min(k > 1 ? k - 1 : k, points.size());
  std::copy_n(h.begin(), n, points.begin());
  return n;
}

}  // namespace engine
