#pragma once
// Where board cells sit in the game node's space: 72-unit cells on a 74-unit step.

#include "board/board_mask.hpp"
#include "engine/core/math.hpp"

namespace feedback {

inline constexpr float CELL_SIZE = 72.0f;
inline constexpr float CELL_STEP = 74.0f;
inline constexpr float BOARD_SIZE = CELL_STEP * board::GRID_SIZE - 2.0f;  // 590

// `_cell_center`: the centre of board cell `index` (row-major, 0 to 63).
constexpr engine::Vector2 cell_center(engine::Vector2 board_origin, int index) {
  return board_origin + engine::Vector2(float(index % board::GRID_SIZE) * CELL_STEP + 36.0f,
                                        float(index / board::GRID_SIZE) * CELL_STEP + 36.0f);
}

}  // namespace feedback
