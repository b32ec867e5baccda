/*
 * Deals a trio together with a proven way to place it, first from random draws and then from a
 * full sweep of the dealable ids. Configuring stores the source, the memory and the id list that
 * generation works from. Each candidate triple goes to the solver, and the first one solved is
 * turned into a result that also updates the stored memory. Cancellation is polled through the
 * source during the search.
 */
#include "exhaustive_test_dealer.hpp"

#include <algorithm>

#include "board/board_sim.hpp"

namespace dealing {

// Keeps a pointer to the source, which must outlive later generate calls, but copies the state.
// The list is cleared first, so configuring again does not add ids twice.
void ExhaustiveTestDealer::configure(DealerSource& source, const NaturalState& state) {
  source_ = &source;
  state_ = state;
  dealable_.clear();
  const auto& removed = source.REMOVED_SHAPES();
  for (int id = 0; id < static_cast<int>(source.shape_catalog().size()); ++id) {
    if (std::find(removed.begin(), removed.end(), id) == removed.end()) dealable_.push_back(id);
  }
}

// Searches all play orders for a placement of the three shapes, clearing lines after each step.
// The plan is written only on success. False means either that no placement exists or that the
// search was cancelled, so the caller must ask the source which it was.
bool ExhaustiveTestDealer::solve(BoardMask mask, const std::array<int, 3>& ids, dealers::TrioPlan& plan) {
  // Permutes positions, not ids; starting sorted lets next_permutation reach all six orders.
  std::array<int, 3> order = {0, 1, 2};
  const auto& catalog = source_->shape_catalog();
  do {
    std::array<const board::ShapeData*, 3> data{};
    for (int i = 0; i < 3; ++i) {
      data[i] = &source_->_sim_shape_data(catalog[static_cast<std::size_t>(ids[order[i]])]);
    }
    for (int a = 0; a < data[0]->origin_count; ++a) {
      if ((data[0]->masks[a] & mask) != 0) continue;
      const auto first = board::sim_place_and_clear(mask, *data[0], data[0]->origins[a]);
      for (int b = 0; b < data[1]->origin_count; ++b) {
        if ((data[1]->masks[b] & first.board) != 0) continue;
        const auto second = board::sim_place_and_clear(first.board, *data[1], data[1]->origins[b]);
        // The last piece needs just one legal origin, as nothing has to fit after it.
        const auto probe = board::sim_first_legal_origin(second.board, *data[2]);
        if (!probe.found) continue;
        const auto third = board::sim_place_and_clear(second.board, *data[2], probe.origin);
        plan.ids = {ids[order[0]], ids[order[1]], ids[order[2]]};
        plan.solution = {data[0]->origins[a], data[1]->origins[b], probe.origin};
        plan.line_counts = {first.cleared_lines, second.cleared_lines, third.cleared_lines};
        plan.final_mask = third.board;
        return true;
      }
    }
    source_->_generator_checkpoint();
    if (source_->cancelled()) return false;
  } while (std::next_permutation(order.begin(), order.end()));
  return false;
}

// Replays the solved plan to fill in shapes, totals and the all-clear flag. Cells and lines are
// added to, so the plan must arrive without earlier totals.
dealers::DealResult ExhaustiveTestDealer::finish(BoardMask mask, dealers::TrioPlan plan, int moves,
                                          int combo) {
  const auto& catalog = source_->shape_catalog();
  BoardMask current = mask;
  for (int i = 0; i < 3; ++i) {
    plan.shapes[i] = catalog[static_cast<std::size_t>(plan.ids[i])];
    plan.cells += static_cast<int>(plan.shapes[i].size());
    plan.lines += plan.line_counts[i];
    current = source_->_sim_place_and_clear(current, plan.shapes[i], plan.solution[i]).board;
    // An empty board counts only if this very step cleared a line.
    if (plan.line_counts[i] > 0 && current == 0) plan.all_clear = true;
  }
  if (state_.empty()) {
    state_.created = true;
    state_.phase = "opening";
    state_.left = 3;
    state_.last_combo = combo;
  }
  for (int id : plan.ids) {
    state_.history.push_back(source_->catalog_representatives()[static_cast<std::size_t>(id)]);
  }
  // Keeps the newest 12 entries, four trios: with 15 the oldest three go.
  if (state_.history.size() > 12) {
    state_.history.erase(state_.history.begin(), state_.history.end() - 12);
  }
  (void)moves;
  dealers::DealResult result;
  result.report.generator = GENERATOR;
  result.report.free = source_->_sim_free_count(mask);
  result.report.cells = plan.cells;
  result.report.candidates = 1;
  result.report.proof_valid = true;
  // Moved only after the report has read the plan's cells.
  result.plan = std::move(plan);
  result.state = state_;
  return result;
}

dealers::DealResult ExhaustiveTestDealer::generate(BoardMask mask, int moves, int combo) {
  dealers::DealResult empty;
  empty.state = state_;
  // Tested before source_ is used, so a dealer that was never configured returns here too.
  if (dealable_.empty()) {
    empty.report.kind = dealers::ReportKind::NoLegalMove;
    empty.report.proof_valid = false;
    return empty;
  }
  engine::Rng& rng = source_->generator_rng();
  // The last valid index, since the draw's upper bound is inclusive.
  const auto last = static_cast<std::int64_t>(dealable_.size()) - 1;
  dealers::TrioPlan plan;
  for (int attempt = 0; attempt < RANDOM_ATTEMPTS; ++attempt) {
    source_->_generator_checkpoint();
    if (source_->cancelled()) {
      empty.report.kind = dealers::ReportKind::Cancelled;
      return empty;
    }
    std::array<int, 3> ids{};
    // Draws are independent, so an id may repeat within a trio.
    for (int& id : ids) id = dealable_[static_cast<std::size_t>(rng.randi_range(0, last))];
    if (solve(mask, ids, plan)) return finish(mask, plan, moves, combo);
  }
  // Starting b at a and c at b visits each combination once, repeats included, because solve tries
  // the orders itself. Three ids give 10 triples instead of 27.
  for (std::size_t a = 0; a < dealable_.size(); ++a) {
    for (std::size_t b = a; b < dealable_.size(); ++b) {
      for (std::size_t c = b; c < dealable_.size(); ++c) {
        if (solve(mask, {dealable_[a], dealable_[b], dealable_[c]}, plan)) {
          return finish(mask, plan, moves, combo);
        }
        // Keeps a cancelled solve from being taken for a triple that does not fit.
        if (source_->cancelled()) {
          empty.report.kind = dealers::ReportKind::Cancelled;
          return empty;
        }
      }
    }
  }
  empty.report.kind = dealers::ReportKind::NoLegalMove;
  empty.report.proof_valid = false;
  return empty;
}

}  // namespace dealing
