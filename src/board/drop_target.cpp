/*
 * Picks the drop cell in three stages: the nearest cell if the shape fits, then the closest
 * fitting neighbour, then a comparison of that neighbour with the previous target. Nothing is
 * remembered between calls, so the caller passes the last result back as `previous`.
 */
#include "board/drop_target.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace board {
namespace {

double corner_distance(engine::Vector2 anchor, Cell cell) {
  const double dx = static_cast<double>(anchor.x) - cell.x * static_cast<double>(BOARD_STEP);
  const double dy = static_cast<double>(anchor.y) - cell.y * static_cast<double>(BOARD_STEP);
  return std::sqrt(dx * dx + dy * dy);
}

bool fits(BoardMask board, const ShapeData& shape, Cell cell) {
  return sim_can_place(board, shape, {cell.x, cell.y});
}

// Rounds halves away from zero; far-off or non-finite anchors land outside the board.
int nearest_index(float coordinate) {
  const double steps = std::round(static_cast<double>(coordinate) / BOARD_STEP);
  if (!std::isfinite(steps)) return NO_DROP_TARGET.x;
  // Clamping comes before the cast because a double beyond int's range has no defined conversion.
  return static_cast<int>(std::clamp(steps, -1000.0, 1000.0));
}

}  // namespace

Cell resolve_drop_target(BoardMask board, const ShapeData& shape, engine::Vector2 local_anchor,
                         Cell previous) {
  const Cell nearest = {nearest_index(local_anchor.x), nearest_index(local_anchor.y)};
  if (fits(board, shape, nearest)) return nearest;

  bool have_candidate = false;
  Cell candidate = nearest;
  double best = std::numeric_limits<double>::infinity();
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const Cell cell = {nearest.x + dx, nearest.y + dy};
      const double distance = corner_distance(local_anchor, cell);
      // An anchor 20 units right of the nearest corner is 54 from the next column and captures it;
      // at 5 units the distance is 69 and it does not.
      if (distance <= SNAP_CAPTURE_RADIUS && distance < best && fits(board, shape, cell)) {
        best = distance;
        candidate = cell;
        have_candidate = true;
      }
    }
  }

  if (previous != NO_DROP_TARGET && fits(board, shape, previous)) {
    const double distance = corner_distance(local_anchor, previous);
    // With a candidate at 40, a previous target at 44 stays and one at 46 loses. Without a
    // candidate `best` is infinite, so the release radius alone decides.
    if (distance <= SNAP_RELEASE_RADIUS && distance <= best + SNAP_SWITCH_BIAS) return previous;
  }
  return have_candidate ? candidate : nearest;
}

}  // namespace board
