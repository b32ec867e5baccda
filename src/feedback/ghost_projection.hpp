#pragma once
// The drop ghost's geometry: one box per cell of the held shape and, for an outline look, the
// open sides of the shape as edges that two sparks travel along.

#include <vector>

#include "board/shape.hpp"
#include "engine/core/math.hpp"
#include "feedback/ghost_look.hpp"

namespace feedback {

using engine::Rect2;
using engine::Vector2;

inline constexpr float GHOST_EDGE_OVERHANG = 3.0f;   // the outline runs 3 units outside the cell
inline constexpr float GHOST_SPARK_SPEED = 145.0f;   // units per second along the outline
inline constexpr float GHOST_SPARK_SPACING = 0.47f;  // of the perimeter, between the two sparks

struct GhostEdge {
  Vector2 from;
  Vector2 to;
  float length = 0.0f;
};

struct GhostProjection {
  Vector2 anchor;  // node position: top-left of the shape's box
  Color tint = GHOST_START_TINT;
  std::vector<board::Cell> cells;
  std::vector<Rect2> boxes;  // node-local, same order as `cells`
  std::vector<GhostEdge> edges;
  float perimeter = 0.0f;
  bool soft = false;
  bool animated = true;
  float fill_corner_radius = 3.0f;
  float inset_corner_radius = 2.0f;
  float inset_border = 2.0f;
  bool inset_draw_center = false;
  float fill_shadow_size = 0.0f;
};

// `project_shape`: the projection of `shape` with its top-left at `anchor`.
GhostProjection project_shape(const board::Shape& shape, Vector2 anchor, Color color,
                              const GhostLook& look);

// The two travelling sparks at animation time `clock`, node-local; none without an outline.
std::vector<Vector2> ghost_spark_points(const GhostProjection& projection, double clock);

// The point `distance` along the outline, walking the edges in order.
Vector2 point_along_outline(const GhostProjection& projection, float distance);

}  // namespace feedback
