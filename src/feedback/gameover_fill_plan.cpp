/*
 * Walks the cells in index order and gives each empty one a colour and a start delay.
 */
#include "feedback/gameover_fill_plan.hpp"

#include <algorithm>

namespace feedback {

std::vector<FillTile> gameover_fill_plan(board::BoardMask occupied, int palette_size) {
  std::vector<FillTile> tiles;
  // At least 1, so the modulo below never divides by zero.
  const int colours = std::max(1, palette_size);
  for (int cell = 0; cell < board::CELL_COUNT; ++cell) {
    if (((occupied >> cell) & 1u) != 0) continue;
    const int row = cell / board::GRID_SIZE;
    const int column = cell % board::GRID_SIZE;
    // Row 2, column 5 with 3 colours: index (2 + 2) % 3 = 1, delay 0.116 s.
    tiles.push_back({cell, (column / 2 + row) % colours, row * 0.048 + column * 0.004});
  }
  return tiles;
}

}  // namespace feedback
