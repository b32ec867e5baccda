#pragma once
// A director source for tests and the benchmark: a board, counters and a generator that a
// test sets directly, a clock that stands still (or steps by a set amount on every reading),
// and the log lines and engine errors the director wrote.

#include <string>
#include <vector>

#include "board/board_mask.hpp"
#include "dealers/director/director_source.hpp"

namespace director_test {

class TestDirectorSource : public director::DirectorSource {
 public:
  // A seed, so that neighbouring numbers give unrelated sequences.
  explicit TestDirectorSource(std::uint64_t seed = 1) { rng.seed(seed); }

  board::BoardMask board_mask() const override { return board; }
  engine::Rng& generator_rng() override { return rng; }
  dealing::DirectorCounters& director_counters() override { return counters; }
  int combo_level() const override { return combo; }
  int moves_without_clear() const override { return gap; }
  int generation_mode() const override { return mode; }
  int pending_starter() const override { return starter; }
  void clear_pending_starter() override { starter = -1; }
  bool offer_fast() const override { return fast; }
  double now_ms() override {
    const double now = clock_ms;
    clock_ms += clock_step_ms;
    return now;
  }
  void generator_checkpoint() override { ++checkpoints; }
  void debug_log(std::string_view message) override { logs.emplace_back(message); }
  void engine_error(std::string_view message) override { errors.emplace_back(message); }

  bool logged(std::string_view prefix) const {
    for (const std::string& line : logs) {
      if (line.starts_with(prefix)) return true;
    }
    return false;
  }

  board::BoardMask board = 0;
  engine::Rng rng;
  dealing::DirectorCounters counters;
  int combo = 0;
  int gap = 0;
  int mode = 0;
  int starter = -1;
  bool fast = false;
  double clock_ms = 0.0;
  double clock_step_ms = 0.0;
  int checkpoints = 0;
  std::vector<std::string> logs;
  std::vector<std::string> errors;
};

// Board from rows of '#' (block) and '.' (empty), top row first.
inline board::BoardMask rows(const std::vector<std::string>& lines) {
  board::BoardMask mask = 0;
  for (std::size_t y = 0; y < lines.size(); ++y) {
    for (std::size_t x = 0; x < lines[y].size(); ++x) {
      if (lines[y][x] == '#') mask |= board::cell_bit(board::cell_index(int(x), int(y)));
    }
  }
  return mask;
}

}  // namespace director_test
