/*
 * Answers the dealing pipeline's questions by reading the game node's parts at the moment of each
 * call, so board, counters and tray are not cached here. Worker jobs get their dealer through a
 * wrapper that looks up the current choice when it is called, so a dealer set later takes effect
 * without rebuilding the pipeline.
 */
#include "game/deal_link.hpp"

#include "game/game.hpp"
#include "game/piece_control.hpp"

namespace game {

DealLink::DealLink(Game& game, dealing::DealPipelineConfig config)
    : game_(game), pipeline_(*this, with_worker_seam(std::move(config))) {}

dealing::DealPipelineConfig DealLink::with_worker_seam(dealing::DealPipelineConfig config) {
  // Filled before the wrapper below replaces the entry; the other way round the fallback would
  // hold the wrapper and call itself without end.
  default_worker_dealer_ =
      config.worker_dealer ? std::move(config.worker_dealer) : dealing::default_worker_dealer();
  config.worker_dealer = [this] {
    return worker_dealer_ ? worker_dealer_() : default_worker_dealer_();
  };
  return config;
}

dealing::BoardMask DealLink::board_mask() const {
  return game_.model_.mask();
}

int DealLink::director_moves() const {
  return game_.director_.moves;
}

int DealLink::combo_level() const {
  return game_.scoring_.combo_level;
}

int DealLink::moves_without_clear() const {
  return game_.scoring_.moves_without_clear;
}

engine::Rng& DealLink::generator_rng() {
  return game_.generator_rng_;
}

bool DealLink::in_play() const {
  return !game_.round_.game_over && game_.shell_state_.mode == "play";
}

int DealLink::tray_piece_count() const {
  int count = 0;
  for (const PieceControl* piece : game_.tray_.pieces) count += piece != nullptr ? 1 : 0;
  return count;
}

std::optional<board::Shape> DealLink::last_tray_shape() const {
  // With two pieces left, or none, there is no single last shape to report.
  if (tray_piece_count() != 1) return std::nullopt;
  for (const PieceControl* piece : game_.tray_.pieces) {
    if (piece != nullptr) return piece->shape();
  }
  return std::nullopt;
}

void DealLink::clear_starter_plan() {
  game_.components_.director.get().drop_starter_plan();
}

}  // namespace game
