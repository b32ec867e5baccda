#pragma once
// A dealer source over the default catalog for tests and the benchmark. By default it answers
// flags as the game does on the main thread ("puzzle" and "rhythm" clear); `worker` answers
// as the worker's facade. It counts checkpoints and can report a stop after a number of them.

#include <string>
#include <string_view>
#include <vector>

#include "board/board_mask.hpp"
#include "board/shape_catalog.hpp"
#include "deal_model/dealer_source.hpp"

namespace dealers_test {

class TestSource : public dealing::DealerSource {
 public:
  explicit TestSource(std::uint64_t rng_state = 1, bool worker = false) : worker_(worker) {
    const board::ShapeCatalog& catalog = board::default_shape_catalog();
    catalog_ = catalog.shape_catalog;
    representatives_ = catalog.catalog_representatives;
    removed_.assign(board::REMOVED_SHAPES.begin(), board::REMOVED_SHAPES.end());
    line_masks_ = board::simulation_line_masks;
    popcounts_ = board::simulation_popcounts;
    rng_.seed(7);
    rng_.set_state(rng_state);
  }

  const std::vector<int>& REMOVED_SHAPES() const override { return removed_; }
  const std::vector<board::Shape>& shape_catalog() const override { return catalog_; }
  const std::vector<int>& catalog_representatives() const override { return representatives_; }
  const dealing::LineMasks& simulation_line_masks() const override { return line_masks_; }
  const dealing::Popcounts& simulation_popcounts() const override { return popcounts_; }
  board::ShapeDataCache& simulation_shape_cache() override { return cache_; }
  engine::Rng& generator_rng() override { return rng_; }
  int director_moves() const override { return moves; }
  int combo_level() const override { return combo; }
  int moves_without_clear() const override { return gap; }
  const dealing::WorkerFlags& flags() const override { return flags_; }
  bool cancelled() const override { return cancelled_; }
  bool _flow_enabled(std::string_view key) const override {
    if (key == "cancelled") return cancelled_;
    if (key == "puzzle" || key == "rhythm" || key == "stack") return worker_;
    if (key == "robustness") return robustness;
    return flags_.value(key);
  }
  void _generator_checkpoint() override {
    ++checkpoints;
    if (cancel_after >= 0 && checkpoints >= cancel_after) cancelled_ = true;
  }

  int moves = 0;
  int combo = 0;
  int gap = 0;
  bool robustness = true;
  int checkpoints = 0;
  int cancel_after = -1;  // -1: never

 private:
  bool worker_ = false;
  bool cancelled_ = false;
  std::vector<int> removed_;
  std::vector<board::Shape> catalog_;
  std::vector<int> representatives_;
  dealing::LineMasks line_masks_{};
  dealing::Popcounts popcounts_{};
  board::ShapeDataCache cache_;
  engine::Rng rng_;
  dealing::WorkerFlags flags_;
};

// Board from rows of '#' (block) and '.' (empty), top row first.
inline board::BoardMask board_from_rows(const std::vector<std::string>& rows) {
  board::BoardMask mask = 0;
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      if (rows[y][x] == '#') mask |= board::cell_bit(board::cell_index(int(x), int(y)));
    }
  }
  return mask;
}

}  // namespace dealers_test

#include "dealers/natural_dealer.hpp"

namespace dealers_test {

// Puts a configured dealer at the start of a deal on `mask` without running the loop, so one
// operation can be tested on its own.
inline void prime(dealers::NaturalDealer& dealer, board::BoardMask mask) {
  dealer.initial_mask = mask;
  dealer.initial_options.assign(dealer.shape_data.size(), -1);
  dealer.features = dealer.analyze(mask);
}

// A memory that has been created, with a variation of 1.0 so the figures are the plain ones.
inline dealing::NaturalState created_memory(const std::string& phase, int left) {
  dealing::NaturalState state;
  state.created = true;
  state.phase = phase;
  state.left = left;
  state.variation = 1.0;
  return state;
}

}  // namespace dealers_test
