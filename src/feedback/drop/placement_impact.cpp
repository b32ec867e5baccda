// The placement impact: the flash of the placed tiles still on the board and, for a drop that
// clears lines, the ring shock through every tile. One clock drives the whole plan, so each
// frame moves the tiles and recolours the board once; a new impact replaces the running one.

#include "engine/time/tween.hpp"
#include "feedback/drop/drop_feedback_component.hpp"
#include "game/tiles/board_tile.hpp"

namespace feedback {

void DropFeedbackComponent::placement_impact(const std::vector<int>& placed,
                                             const std::vector<int>& /*cleared*/, bool shock) {
  const board::BoardMask after = view_.board_mask();
  const int lines = view_.feedback_last_lines();
  ImpactInput input;
  input.placed = placed;
  input.after = after;
  input.look_id = view_.look_id();
  input.look = &view_.board_look();
  input.play_shock = shock;
  input.lines = lines;
  input.combo = view_.combo_level();
  input.board_empty = lines > 0 && after == 0;
  std::optional<PlacementImpactPlan> plan = placement_impact_plan(input);
  if (!plan) return;
  stop_impact();
  // The impact puts every tile back: the completion hover starts over from rest.
  components_.combo_feedback.get().clear_hover();
  impact_plan_ = std::move(plan);
  apply_impact(0.0);
  const double end = impact_plan_->end_time();
  if (end <= 0.0 || !host_.is_inside_tree()) return;
  impact_tween_ = engine::create_tween(host_);
  impact_tween_->tween_method<double>([this](double time) { apply_impact(time); }, 0.0, end, end);
  impact_tween_->tween_callback([this] { impact_plan_.reset(); });
}

void DropFeedbackComponent::apply_impact(double time) {
  if (!impact_plan_) return;
  const auto cells = sample_impact(*impact_plan_, time);
  play::CellAmounts amounts;
  const play::BoardNodes board = view_.board_nodes();
  for (int i = 0; i < board::CELL_COUNT; ++i) {
    const CellImpact& c = cells[std::size_t(i)];
    amounts.impact[std::size_t(i)] = c.impact;
    amounts.shock[std::size_t(i)] = c.shock;
    // The completion hover's lift adds to the shock.
    shock_offsets_[std::size_t(i)] = c.offset;
    if (std::size_t(i) < board.cells.size() && board.cells[std::size_t(i)] != nullptr) {
      const float lift = components_.combo_feedback.get().hover_lift(i);
      board.cells[std::size_t(i)]->set_position(c.offset - engine::Vector2{0, lift});
    }
  }
  cells_.set_cell_amounts(amounts);
}

void DropFeedbackComponent::stop_impact() {
  if (impact_tween_) {
    impact_tween_->kill();
    impact_tween_.reset();
  }
  impact_plan_.reset();
  shock_offsets_ = {};
  const play::BoardNodes board = view_.board_nodes();
  for (game::BoardTile* tile : board.cells) {
    if (tile != nullptr) tile->set_position({0, 0});
  }
  cells_.set_cell_amounts({});
}

}  // namespace feedback
