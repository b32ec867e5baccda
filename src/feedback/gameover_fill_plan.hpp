#pragma once
// The game-over fill: after a pause every empty cell gets a tile in the look's palette, row by
// row, each growing in from a third of its size; then every tile is set at rest and the result
// follows. Pure: which cells, which colours, when.

#include <vector>

#include "board/board_mask.hpp"

namespace feedback {

inline constexpr double GAMEOVER_FILL_WAIT = 0.90;  // before the first tile, and the sound
inline constexpr double GAMEOVER_FILL_TAIL = 0.64;  // from the first tile to the settled fill
inline constexpr double GAMEOVER_FILL_FADE = 0.08;
inline constexpr double GAMEOVER_FILL_GROW = 0.15;
inline constexpr float GAMEOVER_FILL_START_SCALE = 0.35f;

struct FillTile {
  int cell = 0;
  int palette_index = 0;
  double delay = 0.0;  // after the wait
};

// One tile per empty cell in index order; colours cycle by (column div 2 + row).
std::vector<FillTile> gameover_fill_plan(board::BoardMask occupied, int palette_size);

}  // namespace feedback
