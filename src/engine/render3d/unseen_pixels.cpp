#include "engine/render3d/unseen_pixels.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/convex_hull.hpp"

namespace engine {
namespace {

// The convex outline of the points, counter-clockwise.
std::vector<Vector2> outline(std::array<Vector2, 8> p) {
  const std::size_t n = convex_hull(p);
  return {p.begin(), p.begin() + std::ptrdiff_t(n)};
}

// Inside or on the outline, give or take a hundredth of a pixel.
bool inside(const std::vector<Vector2>& hull, Vector2 q) {
  if (hull.size() < 3) return false;
  for (std::size_t i = 0; i < hull.size(); ++i) {
    const Vector2 a = hull[i], b = hull[(i + 1) % hull.size()];
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    if (turn(a, b, q) < -0.01f * length) return false;
  }
  return true;
}

}  // namespace

PixelRect pixels_inside_box(const OrthographicView& view, const Transform3D& to_world,
                            const AABB& box, Vector2i size, int margin) {
  std::array<Vector2, 8> corners;
  for (int i = 0; i < 8; ++i) corners[i] = view.project(to_world.xform(box.get_corner(i)));
  const std::vector<Vector2> hull = outline(corners);
  Vector2 lo = corners[0], hi = corners[0], centre;
  for (const Vector2& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    centre = centre + c * 0.125f;
  }
  // The bounding rectangle, drawn towards the centre until its corners lie in the outline (a
  // convex outline then holds all of it).
  for (float keep = 1.0f; keep > 0.05f; keep -= 0.02f) {
    const Vector2 a = centre + (lo - centre) * keep, b = centre + (hi - centre) * keep;
    if (!inside(hull, a) || !inside(hull, b) || !inside(hull, {a.x, b.y}) ||
        !inside(hull, {b.x, a.y}))
      continue;
    PixelRect r{
        static_cast<int>(std::ceil(a.x)) + margin, static_cast<int>(std::ceil(a.y)) + margin,
        static_cast<int>(std::floor(b.x)) - margin, static_cast<int>(std::floor(b.y)) - margin};
    r = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, size.x), std::min(r.y1, size.y)};
    return r.empty() ? PixelRect{} : r;
  }
  return {};
}

}  // namespace engine
