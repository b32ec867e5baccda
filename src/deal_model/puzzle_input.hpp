#pragma once
// The worker's dealer source: a data-only facade filled from a deal payload. It never touches
// the game; it is created, configured and used on one worker thread. Its generator is its own,
// so dealer draws never reach the game's generator; the job hands the final state back.

#include <memory>
#include <string_view>
#include <vector>

#include "deal_model/deal_payload.hpp"
#include "deal_model/dealer_source.hpp"
#include "deal_model/natural_state.hpp"

namespace dealing {

class PuzzleInput : public DealerSource {
 public:
  // Takes the payload's tables, catalog and counters; seeds the generator with rng_seed, then
  // sets rng_state (the state wins).
  void configure(const DealPayload& data);

  const std::vector<int>& REMOVED_SHAPES() const override { return removed_shapes_; }
  const std::vector<board::Shape>& shape_catalog() const override { return shape_catalog_; }
  const std::vector<int>& catalog_representatives() const override { return representatives_; }
  const LineMasks& simulation_line_masks() const override { return line_masks_; }
  const Popcounts& simulation_popcounts() const override { return popcounts_; }
  board::ShapeDataCache& simulation_shape_cache() override { return shape_cache_; }
  engine::Rng& generator_rng() override { return generator_rng_; }
  int director_moves() const override { return director_moves_; }
  int combo_level() const override { return combo_level_; }
  int moves_without_clear() const override { return moves_without_clear_; }
  const WorkerFlags& flags() const override { return flags_; }
  bool cancelled() const override { return cancelled_; }
  // "cancelled": the last polled value; "puzzle", "rhythm", "stack": true; any other key: its
  // value in the payload's flags, false when absent.
  bool _flow_enabled(std::string_view key) const override;
  // Polls the cancel token; returns at once. Without a token the job cannot be cancelled.
  void _generator_checkpoint() override;

  // The move notes, as class-level operations for dealers that hold no game.
  static NaturalState note_result(const NaturalState& source, int moves, int combo, int lines,
                                  BoardMask board) {
    return dealing::note_result(source, moves, combo, lines, board);
  }
  static NaturalState note_geometry(const NaturalState& source, BoardMask before, BoardMask placed,
                                    BoardMask after, int lines, int moves, const Popcounts& pops,
                                    const LineMasks& masks) {
    return dealing::note_geometry(source, before, placed, after, lines, moves, pops, masks);
  }

 private:
  std::vector<int> removed_shapes_;
  WorkerFlags flags_;
  std::vector<board::Shape> shape_catalog_;
  std::vector<int> representatives_;
  LineMasks line_masks_{};
  Popcounts popcounts_{};
  board::ShapeDataCache shape_cache_;
  engine::Rng generator_rng_;
  int director_moves_ = 0;
  int combo_level_ = 0;
  int moves_without_clear_ = 0;
  std::shared_ptr<PuzzleCancel> cancel_token_;
  bool cancelled_ = false;
};

}  // namespace dealing
