/*
 * Finds the edges whose inner side faces the light by a clear margin and marks them as not needed.
 * Flags start out true, and each case where the side test would not hold returns them untouched.
 * Only a simple polygon with the light outside and away from its outline reaches the test of
 * single edges.
 */
#include "engine/render/occluder_edges.hpp"

#include <cmath>
#include <cstddef>

namespace engine {
namespace {

// Beyond this many edges the self-crossing check costs more than the edges it could save.
constexpr std::size_t kMaxCheckedEdges = 64;

double cross(Vector2 a, Vector2 b) {
  return double(a.x) * b.y - double(a.y) * b.x;
}

// Even-odd test: each edge crossed by a ray from p towards larger x flips the answer. The check on
// y also rules out level edges, so the division never meets b.y == a.y.
bool contains(const std::vector<Vector2>& polygon, Vector2 p) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Vector2 a = polygon[i], b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

double distance_to_segment(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  const double len2 = double(ab.x) * ab.x + double(ab.y) * ab.y;
  // Two equal points make an edge of no length; t = 0 then measures the distance to that point.
  double t = len2 > 0 ? (double(p.x - a.x) * ab.x + double(p.y - a.y) * ab.y) / len2 : 0.0;
  t = std::fmin(std::fmax(t, 0.0), 1.0);
  const double dx = a.x + ab.x * t - p.x, dy = a.y + ab.y * t - p.y;
  return std::sqrt(dx * dx + dy * dy);
}

bool segments_cross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  const double d1 = cross(b - a, c - a), d2 = cross(b - a, d - a);
  const double d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
  // Segments that only touch, or lie on one line, do not count as crossing.
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 &&
         d4 != 0;
}

bool crosses_itself(const std::vector<Vector2>& polygon) {
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
      if (segments_cross(polygon[i], polygon[(i + 1) % n], polygon[j], polygon[(j + 1) % n]))
        return true;
    }
  return false;
}

}  // namespace

std::vector<bool> edges_a_light_can_need(const std::vector<Vector2>& polygon, Vector2 light,
                                         float softness) {
  const std::size_t n = polygon.size();
  std::vector<bool> needed(n, true);
  if (n < 3 || n > kMaxCheckedEdges) return needed;
  double twice_area = 0;
  // The sign of this sum gives the winding, so points may come in either order.
  for (std::size_t i = 0; i < n; ++i) twice_area += cross(polygon[i], polygon[(i + 1) % n]);
  if (std::fabs(twice_area) < 1e-6) return needed;
  // A softness of 6 gives 4; a negative one counts as 0 and gives 1.
  const double margin = 0.5 * std::fmax(softness, 0.0f) + 1.0;
  if (contains(polygon, light)) return needed;
  for (std::size_t i = 0; i < n; ++i)
    if (distance_to_segment(light, polygon[i], polygon[(i + 1) % n]) <= margin) return needed;
  if (crosses_itself(polygon)) return needed;
  const double inner = twice_area > 0 ? 1.0 : -1.0;  // which side of an edge is inside
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2 a = polygon[i], b = polygon[(i + 1) % n];
    const Vector2 ab = b - a;
    const double length = std::sqrt(double(ab.x) * ab.x + double(ab.y) * ab.y);
    // The cross product is the distance from the edge's line times its length, hence margin *
    // length. For the square (0,0), (10,0), (10,10), (0,10) with the light at (5,-20) and margin
    // 4, the first edge gives -200 and stays, while the others give 50, 300 and 50, above 40, and
    // drop out.
    needed[i] = !(inner * cross(ab, light - a) > margin * length);
  }
  return needed;
}

}  // namespace engine
