#pragma once
// One candidate placement as the solver, the constructor and the clean-up scans list it.

#include "board/board_mask.hpp"
#include "board/shape_data.hpp"

namespace dealers {

struct DealerAction {
  int index = -1;  // shape id
  int slot = -1;   // position of the id in the list passed in; -1 for clearing scans
  board::Origin origin{};
  board::BoardMask board = 0;  // after the placement and its clears
  int lines = 0;
  double rating = 0.0;  // higher first
};

}  // namespace dealers
