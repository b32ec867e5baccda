#pragma once
// Regions, holes, the largest free rectangle, tidiness and near-complete lines of a board mask.
// Shared by the deal records and the base dealer's board analysis (which caches it per mask).

#include "deal_model/simulation_tables.hpp"
#include "engine/os/json.hpp"

namespace dealing {

struct BoardTopologyMetrics {
  int occupied = 0;
  int isolated_holes = 0;  // empty regions of exactly one cell
  int small_regions = 0;   // empty cells in empty regions of at most 3 cells
  int empty_components = 0;
  int largest_free_region = 0;     // 0 on a full board
  int largest_free_rectangle = 0;  // area in cells
  int occupied_components = 0;
  int occupied_singletons = 0;
  double order_quality = 1.0;   // 0 to 1; exactly 1 on the empty board
  int near_complete_lines = 0;  // rows plus columns with 6 or 7 occupied cells

  friend bool operator==(const BoardTopologyMetrics&, const BoardTopologyMetrics&) = default;
};

// Keys in the order of the fields above.
engine::Json to_json(const BoardTopologyMetrics& metrics);

// Stateless; neighbours are the four orthogonal cells inside the board.
class BoardTopology {
 public:
  static int count(BoardMask mask, const Popcounts& popcounts);
  static BoardTopologyMetrics measure(BoardMask mask, const Popcounts& popcounts);
};

}  // namespace dealing
