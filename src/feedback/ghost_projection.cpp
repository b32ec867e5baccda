/*
 * Turns a shape into node-local boxes and, for looks that are not soft, into the cell sides that
 * have no neighbour, with their summed length. That sum wraps the sparks' travel, and the edge
 * list is then walked, length by length, to find each spark's point. Spark positions follow from
 * the clock alone, so nothing is kept between frames.
 */
#include "feedback/ghost_projection.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "feedback/board_geometry.hpp"

namespace feedback {

GhostProjection project_shape(const board::Shape& shape, Vector2 anchor, Color color,
                              const GhostLook& look) {
  GhostProjection p;
  p.anchor = anchor;
  p.soft = is_soft_projection(look);
  p.animated = is_animated_projection(look);
  p.tint = p.soft ? color : (look.light_board ? look.contrast_tint : color.lightened(0.30f));
  p.fill_corner_radius = look.theme_mode >= 5 ? 12.0f : (p.soft ? 24.0f : 3.0f);
  p.inset_corner_radius = p.soft ? 18.0f : 2.0f;
  p.inset_border = p.soft ? 0.0f : 2.0f;
  p.inset_draw_center = p.soft;
  p.fill_shadow_size = p.soft ? 9.0f : 0.0f;

  // The set answers neighbour tests whatever the order of the cells: one cell gives four edges,
  // two side by side give six.
  const std::set<board::Cell> in_shape(shape.begin(), shape.end());
  const auto has = [&](int x, int y) { return in_shape.contains(board::Cell{x, y}); };
  for (const board::Cell& cell : shape) {
    const Vector2 offset = Vector2(float(cell.x), float(cell.y)) * CELL_STEP;
    p.cells.push_back(cell);
    p.boxes.emplace_back(offset, Vector2(CELL_SIZE, CELL_SIZE));
    // A soft look keeps `edges` empty and `perimeter` zero, which is how the spark code knows to
    // return nothing.
    if (p.soft) continue;
    const float x0 = offset.x - GHOST_EDGE_OVERHANG;
    const float y0 = offset.y - GHOST_EDGE_OVERHANG;
    const float x1 = offset.x + CELL_SIZE + GHOST_EDGE_OVERHANG;
    const float y1 = offset.y + CELL_SIZE + GHOST_EDGE_OVERHANG;
    const auto add = [&](Vector2 from, Vector2 to) {
      const float length = from.distance_to(to);
      p.edges.push_back({from, to, length});
      p.perimeter += length;
    };
    // Clockwise: top, right, bottom, left.
    if (!has(cell.x, cell.y - 1)) add({x0, y0}, {x1, y0});
    if (!has(cell.x + 1, cell.y)) add({x1, y0}, {x1, y1});
    if (!has(cell.x, cell.y + 1)) add({x1, y1}, {x0, y1});
    if (!has(cell.x - 1, cell.y)) add({x0, y1}, {x0, y0});
  }
  return p;
}

Vector2 point_along_outline(const GhostProjection& projection, float distance) {
  for (const GhostEdge& edge : projection.edges) {
    if (distance <= edge.length) {
      const float t = edge.length > 0.0f ? distance / edge.length : 0.0f;
      return edge.from.lerp(edge.to, t);
    }
    // With two edges of 40, distance 55 leaves 15 on the second, so t is 0.375.
    distance -= edge.length;
  }
  return projection.edges.empty() ? Vector2() : projection.edges.back().to;
}

std::vector<Vector2> ghost_spark_points(const GhostProjection& projection, double clock) {
  if (projection.edges.empty() || projection.perimeter <= 0.0f) return {};
  std::vector<Vector2> points;
  for (const float offset : {0.0f, GHOST_SPARK_SPACING}) {
    // With perimeter 200 at clock 2, the sparks have travelled 290 and 384, which wrap to 90 and
    // 184.
    const double travelled =
        GHOST_SPARK_SPEED * clock + double(projection.perimeter) * double(offset);
    const auto distance = static_cast<float>(std::fmod(travelled, double(projection.perimeter)));
    // `fmod` keeps the sign of a negative clock; the clamp then holds the spark at the outline's
    // start.
    points.push_back(point_along_outline(projection, std::max(0.0f, distance)));
  }
  return points;
}

}  // namespace feedback
