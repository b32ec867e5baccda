#pragma once
// Which board cell a held piece would drop onto. The nearest cell wins when the piece fits
// there; otherwise a fitting neighbour within capture range, unless the previous target still
// fits and is not clearly farther away, which keeps the ghost from flickering between cells.

#include "board/board_sim.hpp"
#include "board/shape.hpp"
#include "engine/core/math.hpp"

namespace board {

inline constexpr float BOARD_STEP = 74.0f;  // a 72-unit cell plus a 2-unit gap
inline constexpr double SNAP_CAPTURE_RADIUS = 64.0;
inline constexpr double SNAP_RELEASE_RADIUS = 70.0;
inline constexpr double SNAP_SWITCH_BIAS = 5.0;
inline constexpr Cell NO_DROP_TARGET = {-1000, -1000};

// `local_anchor` is the held piece's top-left corner in board-local units. The result may be a
// cell where the shape does not fit; the drop is then illegal.
Cell resolve_drop_target(BoardMask board, const ShapeData& shape, engine::Vector2 local_anchor,
                         Cell previous = NO_DROP_TARGET);

}  // namespace board
