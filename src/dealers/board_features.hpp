#pragma once
// The dealer's reading of a board (BoardFeatures) and of the round (DealIntent: how hard this
// trio should be and how much relief it may give).

#include <string>

#include "deal_model/board_topology.hpp"

namespace dealers {

struct BoardFeatures {
  int occupied = 0;
  double fill = 0.0;
  double mobility = 0.0;
  double pressure = 0.0;
  int isolated = 0;
  int small_regions = 0;
  int largest_region = 0;
  int cover_span = 0;
  int components = 0;
  double near_lines = 0.0;
  int placements = 0;
  // Written out merged into the keys above.
  dealing::BoardTopologyMetrics topology{};
};

struct DealIntent {
  std::string phase = "opening";  // "opening", "build", "challenge", "breather", "recovery"
  double help = 0.0;
  double target = 0.10;
  double progress = 0.0;
  double combo_load = 0.0;
  bool goal = false;
};

}  // namespace dealers
