#pragma once
// The complete input of one deal job. Every member is a value, so a copy is a deep copy; the
// only thing a payload shares with another thread is its cancel token. Built fresh on the
// main thread for each job and not touched there once the job has started.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/shape.hpp"
#include "board/shape_data.hpp"
#include "deal_model/natural_state.hpp"
#include "deal_model/puzzle_cancel.hpp"
#include "deal_model/simulation_tables.hpp"
#include "deal_model/worker_flags.hpp"

namespace dealing {

struct DealPayload {
  BoardMask board = 0;  // the board to deal for
  int moves = 0;        // move count the deal is for
  int combo = 0;        // combo level at that point
  int gap = 0;          // placements since the last clear at that point
  NaturalState state;   // the dealer memory as it will be when the deal is used
  std::uint64_t rng_seed = 0;
  std::uint64_t rng_state = 0;         // the dealing generator's state the deal draws from
  std::vector<board::Shape> catalog;   // index = shape id
  std::vector<board::ShapeData> data;  // same order as catalog
  std::vector<int> representatives;    // family id of each shape id
  std::vector<int> removed;            // ids never dealt
  LineMasks line_masks{};
  Popcounts popcounts{};
  WorkerFlags flags;
  std::shared_ptr<PuzzleCancel> cancel_token;  // set just before the job starts
  bool speculative = false;
  std::string key;  // offer key of a speculative job; empty on direct deals
};

}  // namespace dealing
