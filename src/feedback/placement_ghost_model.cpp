/*
 * Caches the last projection with the inputs it was built from, so repeated calls with equal
 * inputs cost one comparison.
 */
#include "feedback/placement_ghost_model.hpp"

#include <algorithm>

#include "feedback/board_geometry.hpp"

namespace feedback {

bool PlacementGhostModel::project(const board::Shape& shape, board::Cell target,
                                  Vector2 board_origin, Color color, const GhostLook& look) {
  Inputs inputs{shape, target, board_origin, color, look};
  // A hidden ghost is rebuilt even for equal inputs.
  if (visible_ && last_ && *last_ == inputs) return false;
  const Vector2 anchor = board_origin + Vector2(float(target.x), float(target.y)) * CELL_STEP;
  projection_ = project_shape(shape, anchor, color, look);
  look_ = look;
  last_ = std::move(inputs);
  visible_ = true;
  ++rebuilds_;
  return true;
}

void PlacementGhostModel::clear_projection() {
  visible_ = false;
  last_.reset();
}

void PlacementGhostModel::tick(double delta) {
  // The clock stands still while the ghost is hidden or not animated, and a negative delta adds
  // nothing.
  if (animating()) clock_ += std::max(0.0, delta);
}

}  // namespace feedback
