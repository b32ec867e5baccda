/*
 * Cuts polygons and rounded rectangles into points and triangle indices, chooses how finely curves
 * are split, and tells which triangles could colour a pixel. The functions share no state, so each
 * result depends on its arguments alone. The contour builder first passes its radii through the
 * fitting step, and the triangulator takes the winding from the signed area before testing corners
 * with the point-in-triangle helper.
 */
#include "engine/render/geometry.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

// One chord per three pixels of radius, rounded up and held between 2 and 16: a radius of 10 gives
// ceil(3.33) = 4, and anything above 45 gives 16.
int corner_segments_for(float screen_radius) {
  return screen_radius <= 0 ? 1 : std::clamp(static_cast<int>(std::ceil(screen_radius / 3)), 2, 16);
}

int arc_chords_for(float radius, float degrees, float max_sagitta) {
  // Written as negated comparisons so that a NaN also ends here with one chord.
  if (!(radius > max_sagitta) || !(max_sagitta > 0) || !(degrees > 0)) return 1;
  constexpr float DEGREES = 3.14159265358979f / 180.0f;
  const float widest = 2.0f * std::acos(1.0f - max_sagitta / radius);
  // The small subtraction keeps a quotient that rounding left just above a whole number from
  // costing an extra chord. Radius 100 over 90 degrees with a sagitta of 1: widest is about 0.283,
  // 1.571 / 0.283 is about 5.55, so 6 chords.
  return std::max(1, static_cast<int>(std::ceil(degrees * DEGREES / widest - 1e-4f)));
}

bool may_hold_pixel_centre(Vector2 a, Vector2 b, Vector2 c, float margin) {
  const float x0 = std::min({a.x, b.x, c.x}) - margin, x1 = std::max({a.x, b.x, c.x}) + margin;
  const float y0 = std::min({a.y, b.y, c.y}) - margin, y1 = std::max({a.y, b.y, c.y}) + margin;
  // Asked of every triangle drawn: a box a pixel wide and tall holds a centre, and one of many
  // centres is kept without a look at which (only needles would miss them all).
  const float w = x1 - x0, h = y1 - y0;
  if (w >= 1 && h >= 1 && w * h >= 16) return true;
  // Corners that are not finite cannot bound the loops below, so the triangle is kept.
  if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1)))
    return true;
  // The columns and rows whose centres (k + 0.5) the box holds.
  const float first_x = std::ceil(x0 - 0.5f), last_x = std::floor(x1 - 0.5f);
  const float first_y = std::ceil(y0 - 0.5f), last_y = std::floor(y1 - 0.5f);
  // A box from x = 0.6 to 1.4 gives first_x = 1 and last_x = 0: it lies between two columns of
  // centres.
  if (last_x < first_x || last_y < first_y) return false;
  // Caps the exact test below at 16 centres; a larger triangle is kept unchecked.
  if ((last_x - first_x + 1) * (last_y - first_y + 1) > 16) return true;
  const float twice_area = (b - a).cross(c - a);
  if (twice_area == 0) return false;
  // Makes the inner side of each edge positive whichever way the triangle winds.
  const float sign = twice_area > 0 ? 1.0f : -1.0f;
  const Vector2 corner[3] = {a, b, c};
  // A centre beyond an edge by up to `margin` counts as inside: distance times the edge's
  // length is what the cross product gives, compared squared.
  float reach[3];
  for (int e = 0; e < 3; ++e)
    reach[e] = margin * margin * (corner[(e + 1) % 3] - corner[e]).length_squared();
  for (float y = first_y; y <= last_y; ++y) {
    for (float x = first_x; x <= last_x; ++x) {
      const Vector2 centre(x + 0.5f, y + 0.5f);
      bool inside = true;
      for (int e = 0; e < 3 && inside; ++e) {
        const Vector2 p = corner[e], d = corner[(e + 1) % 3] - p;
        // Each edge is tested as an endless line, so near a sharp corner a centre somewhat further
        // than the margin may still pass. The error is towards keeping the triangle.
        const float beyond = d.cross(centre - p) * sign;
        inside = beyond >= 0 || beyond * beyond <= reach[e];
      }
      if (inside) return true;
    }
  }
  return false;
}

float polygon_signed_area(std::span<const Vector2> p) {
  float area = 0;
  // The modulo joins the last point to the first. An empty span never enters the loop and gives 0.
  for (std::size_t i = 0, n = p.size(); i < n; ++i) area += p[i].cross(p[(i + 1) % n]);
  return area * 0.5f;
}

namespace {

// Accepts either winding. A point on an edge gives a zero, which is neither sign, and so counts as
// inside.
bool point_in_triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  const float d1 = (b - a).cross(p - a), d2 = (c - b).cross(p - b), d3 = (a - c).cross(p - c);
  const bool has_neg = d1 < 0 || d2 < 0 || d3<0, has_pos = d1> 0 || d2 > 0 || d3 > 0;
  return !(has_neg && has_pos);
}

}  // namespace

// Walks a ring of indices and cuts off one convex corner that holds no other point at a time,
// until three are left. The indices refer to the caller's points, and a clockwise input is
// reversed in the ring only. A positively wound square 0, 1, 2, 3 yields {3, 0, 1} and then {1, 2,
// 3}.
std::vector<int> triangulate_polygon(std::span<const Vector2> points) {
  std::vector<int> out;
  const int n = static_cast<int>(points.size());
  if (n < 3) return out;
  std::vector<int> ring(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) ring[static_cast<std::size_t>(i)] = i;
  // Work in positive orientation so "convex" means a positive cross product.
  if (polygon_signed_area(points) < 0) std::reverse(ring.begin(), ring.end());
  out.reserve(static_cast<std::size_t>(n - 2) * 3);
  int guard = 0;
  std::size_t i = 0;
  // The guard counts corners refused since the last cut. When it runs out, the rest of the ring
  // stays without triangles.
  while (ring.size() > 3 && guard < n * n + 8) {
    ++guard;
    const std::size_t m = ring.size();
    const std::size_t ip = (i + m - 1) % m, in = (i + 1) % m;
    const Vector2 a = points[static_cast<std::size_t>(ring[ip])];
    const Vector2 b = points[static_cast<std::size_t>(ring[i])];
    const Vector2 c = points[static_cast<std::size_t>(ring[in])];
    const float turn = (b - a).cross(c - b);
    bool ear = turn > 0;
    if (ear) {
      for (std::size_t k = 0; k < m && ear; ++k) {
        if (k == ip || k == i || k == in) continue;
        const Vector2 p = points[static_cast<std::size_t>(ring[k])];
        // Another ring entry at the same position as a corner would count as lying on the edge and
        // block the ear.
        if (p == a || p == b || p == c) continue;
        if (point_in_triangle(p, a, b, c)) ear = false;
      }
    } else if (turn == 0 && guard > n * 2) {
      ear = true;  // drop collinear points once no proper ear is left
    }
    if (ear) {
      // A collinear point leaves the ring without a triangle, which would have no area.
      if (turn != 0) out.insert(out.end(), {ring[ip], ring[i], ring[in]});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      guard = 0;
      // After the erase, i already names the following point; it needs wrapping only when the last
      // entry went.
      if (i >= ring.size()) i = 0;
    } else {
      i = (i + 1) % m;
    }
  }
  if (ring.size() == 3) out.insert(out.end(), {ring[0], ring[1], ring[2]});
  return out;
}

std::array<float, 4> fit_corner_radii(const Rect2& rect, std::array<float, 4> r) {
  for (float& v : r) v = std::max(0.0f, v);
  const float w = std::max(0.0f, rect.size.x), h = std::max(0.0f, rect.size.y);
  float k = 1;
  const float top = r[0] + r[1], bottom = r[3] + r[2], left = r[0] + r[3], right = r[1] + r[2];
  // One factor serves all corners, set by the tightest side: radii of 30 in a 100 x 40 rect sum to
  // 60 on the left, so k = 2/3 and each becomes 20. Dividing only when the sum exceeds a side of
  // at least 0 keeps zero out of the divisor.
  if (top > w) k = std::min(k, w / top);
  if (bottom > w) k = std::min(k, w / bottom);
  if (left > h) k = std::min(k, h / left);
  if (right > h) k = std::min(k, h / right);
  for (float& v : r) v *= k;
  return r;
}

std::vector<Vector2> rounded_rect_contour(const Rect2& rect, std::array<float, 4> radii,
                                          int segments) {
  radii = fit_corner_radii(rect, radii);
  segments = std::max(1, segments);
  const Vector2 a = rect.position, b = rect.end();
  // Corner centres and the angle each arc starts at (screen angles, y down).
  const Vector2 centres[4] = {{a.x + radii[0], a.y + radii[0]},
                              {b.x - radii[1], a.y + radii[1]},
                              {b.x - radii[2], b.y - radii[2]},
                              {a.x + radii[3], b.y - radii[3]}};
  const float starts[4] = {kPi, 1.5f * kPi, 0, 0.5f * kPi};
  std::vector<Vector2> out;
  out.reserve(static_cast<std::size_t>(4 * (segments + 1)));
  for (int c = 0; c < 4; ++c) {
    for (int s = 0; s <= segments; ++s) {
      // The first arc runs from the left edge up to the top edge. Both ends of each arc are
      // included, and the straight sides are simply the gaps between one arc's last point and the
      // next arc's first.
      const float angle = starts[c] + 0.5f * kPi * static_cast<float>(s) / segments;
      out.push_back(centres[c] + Vector2::from_angle(angle) * radii[c]);
    }
  }
  return out;
}

}  // namespace engine
