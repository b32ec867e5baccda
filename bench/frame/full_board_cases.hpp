#pragma once
// Frame cases of a standing board: `cells` cells filled and no move played, so a frame costs
// what the board, its cells and the look's stage cost at rest; set beside each other they show
// what one more filled cell adds.

#include <string>

#include "frame_cases.hpp"

namespace frame_bench {

// `cells` is a multiple of 8 up to 56: each row and column keeps the same number of holes, so
// no line is full.
enum class BoardMotion {
  Rest,
  // A tray piece held and swept over the board back and forth through every frame, never
  // dropped: the held piece, its shadow, the ghost and the line previews where it fits.
  Drag,
  // Every 60 frames a drop's answer in the middle of the board, the board left as it is: the
  // impact flash, the ring shock through the tiles and the look's placement juice.
  Shock,
};

FrameCase full_board_case(std::string name, int look, int cells, BoardMotion motion);

}  // namespace frame_bench
