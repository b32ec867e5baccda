/*
 * Computes distances to polygons, stars and hearts, and positions along a rounded box's outline,
 * in pixels with y downward. sd_star builds its corners and leaves the distance to sd_polygon,
 * while sd_heart works in unit space and scales the result back.
 */
#include "paint/shapes.hpp"

#include <vector>

namespace assetgen::paint {

// Needs at least one point, since v[0] is read. Squared distances are compared and the root is
// taken once.
float sd_polygon(float x, float y, std::span<const Vec2> v) {
  float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
  float s = 1.0f;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
    const float wx = x - v[i].x, wy = y - v[i].y;
    // The lower bound keeps two equal neighbouring points from dividing by zero.
    const float h = std::clamp((wx * ex + wy * ey) / std::max(ex * ex + ey * ey, 1e-9f), 0.0f, 1.0f);
    const float bx = wx - ex * h, by = wy - ey * h;
    d = std::min(d, bx * bx + by * by);
    const bool c1 = y >= v[i].y, c2 = y < v[j].y, c3 = ex * wy > ey * wx;
    // Each edge crossed by a horizontal ray from the point flips the sign, so an odd count means
    // inside. The half-open test on y counts a shared corner once.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// Adds up the runs and quarter circles passed before the point. Half sizes 50 and 30 with r 10 put
// the middle of the right side at 80 + 15.7 + 20 = 115.7.
float round_box_arc(float x, float y, float cx, float cy, float hx, float hy, float r) {
  const float qx = x - cx, qy = y - cy;
  const float ex = hx - r, ey = hy - r;  // half lengths of the straight runs
  const float lx = 2 * ex, ly = 2 * ey, quarter = 1.5707963f * r;
  if (std::abs(qx) <= ex) {
    return qy < 0 ? qx + ex : lx + quarter + ly + quarter + (ex - qx);
  }
  if (std::abs(qy) <= ey) {
    return qx > 0 ? lx + quarter + (qy + ey) : lx + quarter + ly + quarter + lx + quarter + (ey - qy);
  }
  // A corner: the angle round its centre.
  const float ccx = qx > 0 ? ex : -ex, ccy = qy > 0 ? ey : -ey;
  const float angle = std::atan2(qy - ccy, qx - ccx);  // -pi..pi, y down
  const float pi = 3.14159265f;
  if (qx > 0 && qy < 0) return lx + (angle + pi / 2) * r;                                    // top right
  if (qx > 0 && qy > 0) return lx + quarter + ly + angle * r;                                // bottom right
  if (qx < 0 && qy > 0) return lx + quarter + ly + quarter + lx + (angle - pi / 2) * r;      // bottom left
  return lx + quarter + ly + quarter + lx + quarter + ly + (angle < 0 ? angle + pi : angle - pi) * r;  // top left
}

float sd_star(float x, float y, float cx, float cy, float outer, float inner, int points, float turn) {
  std::vector<Vec2> corners;
  for (int i = 0; i < points * 2; ++i) {
    const float angle = turn - 1.5707963f + 3.14159265f * i / points;
    const float r = i % 2 == 0 ? outer : inner;
    corners.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
  }
  return sd_polygon(x, y, corners);
}

float sd_heart(float x, float y, float cx, float cy, float size) {
  // The exact heart of two round lobes over a point, 1.207 units wide with y up.
  const float s = size / 1.2071f;
  // abs folds the heart onto its right half, and the minus turns y up.
  const float px = std::abs((x - cx) / s), py = -(y - cy) / s + 0.55f;
  float d = 0.0f;
  // Above this line the round lobe is nearest; below it, the notch at (0, 1) or the straight side
  // x = y.
  if (py + px > 1.0f) {
    d = length(px - 0.25f, py - 0.75f) - 0.35355f;
  } else {
    const float m = 0.5f * std::max(px + py, 0.0f);
    const float a = (px * px) + (py - 1.0f) * (py - 1.0f);
    const float b = (px - m) * (px - m) + (py - m) * (py - m);
    d = std::sqrt(std::min(a, b)) * (px - py > 0.0f ? 1.0f : -1.0f);
  }
  return d * s;
}

}  // namespace assetgen::paint
