#pragma once
// Clean-up routes. The promise that carries a long route into the next deal lives in the dealer
// memory (dealing::RoutePromise).

#include <string>
#include <vector>

#include "board/board_mask.hpp"
#include "board/shape_data.hpp"
#include "deal_model/natural_state.hpp"

namespace dealers {

using dealing::RoutePromise;

// Real placements that empty the board or shrink it. Longer than three steps is fine: the first
// three become the trio and the rest a promise. A continued promise travels as a route too,
// marked `continued` with its `expected` board.
struct CleanupRoute {
  std::vector<int> ids;
  std::vector<board::Origin> solution;
  std::vector<int> line_counts;
  board::BoardMask final_mask = 0;
  int free_id = -1;      // -1: no free piece (a continued promise has none)
  int guided_seats = 0;  // seats of the trio the route claims, 1 to 3
  bool tiling = false;
  bool sweep = false;
  std::string kind;  // set by the routes of derived dealers

  bool continued = false;  // this is a continued RoutePromise
  board::BoardMask expected = 0;

  int steps() const { return static_cast<int>(ids.size()); }
  void add_step(int id, board::Origin origin, int lines) {
    ids.push_back(id);
    solution.push_back(origin);
    line_counts.push_back(lines);
  }
  friend bool operator==(const CleanupRoute&, const CleanupRoute&) = default;
};

}  // namespace dealers
