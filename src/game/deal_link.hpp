#pragma once
// The game node as the dealing pipeline sees it, and the pipeline it owns. The link keeps the
// dealer memory and the flow flags of the game node and reads the board, counters, dealing
// generator and tray straight from it; main thread only.

#include <optional>

#include "dealing/deal_pipeline.hpp"

namespace game {

class Game;

class DealLink final : public dealing::DealGame {
 public:
  DealLink(Game& game, dealing::DealPipelineConfig config);

  dealing::DealPipeline& pipeline() { return pipeline_; }
  const dealing::DealPipeline& pipeline() const { return pipeline_; }

  // Tests swap the dealer every worker job runs (held, failing); unset: the pipeline's own.
  void set_worker_dealer(dealing::DealerFactory factory) { worker_dealer_ = std::move(factory); }

  dealing::BoardMask board_mask() const override;
  int director_moves() const override;
  int combo_level() const override;
  int moves_without_clear() const override;
  dealing::NaturalState& natural_state() override { return natural_state_; }
  const dealing::NaturalState& natural_state() const { return natural_state_; }
  engine::Rng& generator_rng() override;
  const dealing::FlowFlags& flow_flags() const override { return flow_flags_; }
  bool in_play() const override;
  int tray_piece_count() const override;
  std::optional<board::Shape> last_tray_shape() const override;
  void clear_starter_plan() override;

 private:
  dealing::DealPipelineConfig with_worker_seam(dealing::DealPipelineConfig config);

  Game& game_;
  dealing::NaturalState natural_state_;
  dealing::FlowFlags flow_flags_;
  dealing::DealerFactory worker_dealer_;
  dealing::DealerFactory default_worker_dealer_;
  // Last: it is built on the fields above and leaves first.
  dealing::DealPipeline pipeline_;
};

}  // namespace game
