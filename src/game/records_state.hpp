#pragma once
// The player's settings and records in memory: the records file, what it held at start-up and
// the best score and runs that play raises (game_records.cpp).

#include <memory>
#include <vector>

#include "board/records.hpp"

namespace game {

struct RecordsState {
  std::unique_ptr<board::RecordsFile> file;
  board::Records records;  // settings, choices, look history as loaded and saved
  int high_score = 0;
  int loaded_high_score = 0;  // the best score at load or last save; shutdown saves above it
  std::vector<board::RunRecord> score_records;
};

}  // namespace game
