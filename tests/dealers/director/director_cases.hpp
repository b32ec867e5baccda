#pragma once
// Random director inputs for the property tests and the benchmark: boards filled cell by cell
// to a drawn count and then cleared of full lines, as play leaves them, with counters and a
// generator state to match.

#include <cstdint>
#include <vector>

#include "board/board_mask.hpp"
#include "board/board_sim.hpp"
#include "engine/os/rng.hpp"

namespace director_test {

struct Case {
  board::BoardMask board = 0;
  int moves = 0;
  int combo = 0;
  int gap = 0;
  int drought = 0;
  double clear_rate = 0.3;
  std::uint64_t rng_state = 1;
};

inline std::vector<Case> random_cases(int count, std::uint64_t seed, int min_occupied = 0,
                                      int max_occupied = 52) {
  engine::Rng rng;
  rng.seed(seed);
  std::vector<Case> cases;
  while (int(cases.size()) < count) {
    const int target = int(rng.randi_range(min_occupied, max_occupied));
    board::BoardMask mask = 0;
    while (std::popcount(mask) < target) mask |= board::cell_bit(int(rng.randi_range(0, 63)));
    mask &= ~board::full_lines(mask).clear_mask();
    const int occupied = std::popcount(mask);
    if (occupied < min_occupied || occupied > max_occupied) continue;
    Case c;
    c.board = mask;
    c.moves = int(rng.randi_range(0, 120));
    c.combo = int(rng.randi_range(0, 4)) == 0 ? int(rng.randi_range(1, 14)) : 0;
    c.gap = int(rng.randi_range(0, 6));
    c.drought = int(rng.randi_range(0, 8));
    c.clear_rate = rng.randf();
    c.rng_state = rng.randi() | (std::uint64_t(rng.randi()) << 32);
    cases.push_back(c);
  }
  return cases;
}

}  // namespace director_test
