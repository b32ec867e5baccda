#pragma once
// Whether the round can go on, and how many placements the tray offers on a board.

#include <span>

#include "board/board_sim.hpp"

namespace board {

// One tray slot as these rules see it: its shape, and whether its piece is still in the tray.
struct TraySlot {
  const ShapeData* shape = nullptr;
  bool remaining = false;
};

// True when some remaining piece fits somewhere; an empty tray has no move.
bool has_any_valid_move(BoardMask board, std::span<const TraySlot> tray);

// Legal placements of the tray's shapes; with only_remaining, placed pieces are skipped.
int legal_move_count(BoardMask board, std::span<const TraySlot> tray, bool only_remaining);

}  // namespace board
