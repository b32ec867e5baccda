#pragma once
// What the drop feedback may ask of the board's cells: the landing flash and the shock
// darkening that the cell colour rule turns into colour. The game keeps the amounts with the
// board model and recolours the board once for each call.

#include <array>

#include "board/board_mask.hpp"

namespace play {

struct CellAmounts {
  std::array<float, board::CELL_COUNT> impact{};  // 0 to 1
  std::array<float, board::CELL_COUNT> shock{};   // 0 or more
};

class CellCommands {
 public:
  virtual ~CellCommands() = default;
  virtual void set_cell_amounts(const CellAmounts& amounts) = 0;
};

}  // namespace play
