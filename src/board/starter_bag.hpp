#pragma once
// Which board a round starts on. The first round after launch starts empty; later rounds draw
// from a shuffled bag of sixteen empty boards and copies of the easy start boards, never the
// previous round's start while the bag holds another. The bag lives for the whole run of the
// app, across rounds and game nodes.

#include <vector>

#include "engine/os/rng.hpp"

namespace board {

inline constexpr int STARTER_BAG_EMPTY_BOARDS = 16;
inline constexpr int EMPTY_START = -1;

class StarterBag {
 public:
  bool first_round_after_launch = true;
  std::vector<int> starter_bag;  // drawn from the end; -1 is the empty board
  int last_starter_index = -2;   // -2 before the first round

  // The start of the next round: the empty board after launch, else a draw from the bag.
  int next_round_start(engine::Rng& generator_rng);
  // `_seed_initial_board` without applying: refills and shuffles an empty bag, then draws.
  int seed_initial_board(engine::Rng& generator_rng);

 private:
  void refill(engine::Rng& generator_rng);
};

}  // namespace board
