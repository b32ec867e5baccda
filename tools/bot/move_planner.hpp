#pragma once
// The bot's choice of move: of every remaining tray piece at every legal origin, the placement
// that clears the most lines, then leaves the other remaining pieces the most placements, then
// the most free cells; ties go to the first found (lowest slot, then the shape data's order),
// so the same tray on the same board always gives the same move.

#include <optional>
#include <vector>

#include "board/board_mask.hpp"
#include "board/shape.hpp"
#include "board/shape_data.hpp"

namespace bot {

struct PlannedMove {
  int slot = -1;
  board::Origin origin{};
  int lines = 0;
  board::BoardMask board_after = 0;
};

// `tray` holds the shape of every slot; nullopt marks a slot whose piece is gone. Nullopt when
// no remaining piece fits.
std::optional<PlannedMove> plan_move(board::BoardMask board,
                                     const std::vector<std::optional<board::Shape>>& tray,
                                     board::ShapeDataCache& cache);

}  // namespace bot
