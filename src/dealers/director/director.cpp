/*
 * Turns move count, combo, phase and rhythm into difficulty and help values, then uses these to
 * decide when the player is offered clears. Assist intensity is the central value: the
 * clear-window roll, early assistance and the fit chance all read it. Clean-up credit builds up
 * through _reward_cleanup_note, which opens windows that later raise the assist. Random choices
 * draw from the source's generator, so adding, skipping or reordering a draw changes the ones that
 * follow.
 */
#include "dealers/director/director.hpp"

#include <algorithm>
#include <cmath>

#include "deal_model/director_measures.hpp"
#include "dealers/director/director_math.hpp"

namespace director {

namespace {

// Lists the neighbours outside each shape, one entry per touching side. A cell that touches two
// sides appears twice: for cells (0,0), (1,0) and (0,1), the corner (1,1) is listed twice among 8
// entries. Offsets can be negative.
std::vector<std::vector<board::Cell>> edge_lists(const board::ShapeCatalog& catalog) {
  std::vector<std::vector<board::Cell>> edges(std::size_t(catalog.size()));
  for (int id = 0; id < catalog.size(); ++id) {
    const board::Shape& shape = catalog.shape(id);
    for (const board::Cell& cell : shape) {
      for (const board::Cell step : {board::Cell{-1, 0}, board::Cell{1, 0}, board::Cell{0, -1},
                                     board::Cell{0, 1}}) {
        const board::Cell next{cell.x + step.x, cell.y + step.y};
        if (std::find(shape.begin(), shape.end(), next) == shape.end()) {
          edges[std::size_t(id)].push_back(next);
        }
      }
    }
  }
  return edges;
}

}  // namespace

// Members initialise in declaration order, so catalog_ has to be declared before the two members
// built from it.
Director::Director(DirectorSource& source)
    : source_(source),
      catalog_(board::default_shape_catalog()),
      shape_data_(catalog_.shape_data_by_id()),
      shape_edges_(edge_lists(catalog_)) {}

void Director::reset_round() {
  // These two masks outlive the round; they are saved before the state is replaced and put back
  // afterwards.
  const BoardMask expected = state_.opening_expected_mask;
  const BoardMask previous = state_.previous_offer_mask;
  state_ = DirectorState{};
  state_.opening_expected_mask = expected;
  state_.previous_offer_mask = previous;
}

bool Director::shape_allowed(int id, int free_cells) const {
  return board::shape_is_allowed(catalog_, id, free_cells, false);
}

// --- measures ---

double Director::_director_move_difficulty() const {
  return dealing::director_move_difficulty(source_.director_counters().moves);
}
double Director::_director_combo_difficulty() const {
  return dealing::director_combo_difficulty(source_.combo_level());
}
double Director::_director_challenge_raw() const {
  return dealing::director_challenge_raw(source_.director_counters().moves, source_.combo_level());
}
double Director::_director_combo_heat() const {
  return dealing::director_combo_heat(source_.combo_level());
}
double Director::_director_challenge_heat() const {
  return dealing::director_challenge_heat(source_.director_counters().moves,
                                          source_.combo_level());
}

int Director::_generator_difficulty() const {
  return board::generator_difficulty(_director_challenge_raw(), state_.director_phase);
}

double Director::_assist_intensity() const {
  const int moves = source_.director_counters().moves;
  // With neutral rhythm the base falls from 0.43 at move 0 to 0.055 from move 65 on. Heat then
  // scales it down, so 0.43 at heat 0.5 becomes about 0.275. The clean-up blend comes after that
  // cut, so at full strength it gives 0.78 however high the heat is.
  double value = lerp(0.43, 0.055, std::clamp(moves / 65.0, 0.0, 1.0)) *
                 state_.rhythm_run_help_scale;
  value += state_.rhythm_offer_help_bias * (moves < 24 ? 0.55 : 0.28);
  value *= 1.0 - 0.72 * _director_challenge_heat();
  if (state_.director_phase == DirectorPhase::Recovery) value += 0.055;
  if (state_.cleanup_active) value = lerp(value, 0.78, state_.cleanup_strength);
  return std::clamp(value, 0.015, 0.86);
}

bool Director::_seek_clear_window() {
  // These cases return before the roll and so use up no random draw.
  if (state_.rhythm_build || _rhythm_nudge_available() ||
      state_.director_phase == DirectorPhase::Pressure) {
    return false;
  }
  const double chance = state_.cleanup_active ? lerp(0.06, 0.58, state_.cleanup_strength)
                                              : 0.28 * _assist_intensity();
  return source_.generator_rng().randf() < chance;
}

// Cells still to fill if the board were emptied by whole rows or whole columns, whichever needs
// fewer lines. A 2x2 block touches 2 rows and 2 columns: 2 * 8 - 4 = 12.
int Director::_clear_setup_cost(BoardMask mask) {
  if (mask == 0) return 0;
  int rows = 0;
  int columns = 0;
  for (int i = 0; i < 8; ++i) {
    rows += (mask & board::simulation_line_masks[std::size_t(i)]) != 0 ? 1 : 0;
    columns += (mask & board::simulation_line_masks[std::size_t(8 + i)]) != 0 ? 1 : 0;
  }
  return std::min(rows, columns) * 8 - occupied_count(mask);
}

// --- clean-up credit ---

void Director::_start_cleanup_window() {
  if (source_.generation_mode() == 1) return;
  const int moves = source_.director_counters().moves;
  state_.cleanup_sets_left = moves < 12 ? CLEANUP_ENVELOPE_LENGTH : moves < 24 ? 3 : 2;
  state_.cleanup_variation = source_.generator_rng().randf_range(0.94, 1.06);
  state_.cleanup_after_move = moves + (moves < 24 ? 15 : 24);
}

void Director::_reward_cleanup_note(int lines) {
  if (source_.generation_mode() == 1) return;
  const dealing::DirectorCounters& counters = source_.director_counters();
  const int moves = counters.moves;
  engine::Rng& rng = source_.generator_rng();
  DirectorState& s = state_;
  // Needs the board as it stands after the clears. An emptied board ends any window, wipes the
  // credit and starts a new wait.
  if (lines > 0 && source_.board_mask() == 0) {
    s.cleanup_last_board_clear_move = moves;
    s.cleanup_credit = 0.0;
    s.cleanup_chain = 0;
    s.cleanup_active = false;
    s.cleanup_strength = 0.0;
    s.cleanup_sets_left = 0;
    s.cleanup_finish_owed = false;
    s.cleanup_after_move = moves + int(moves < 18 ? rng.randi_range(12, 18) : rng.randi_range(22, 30));
    return;
  }
  if (lines > 0) {
    ++s.cleanup_chain;
    // Must run before the last clear move is updated. Credit 4 after a gap of 4 moves is halved to
    // 2, and a two-line clear then adds 1.25, giving 3.25.
    if (moves - s.cleanup_last_clear_move > 3) s.cleanup_credit *= 0.5;
    s.cleanup_credit = std::min(5.0, s.cleanup_credit + 1.0 + 0.25 * std::min(lines - 1, 2));
    s.cleanup_last_clear_move = moves;
  } else {
    s.cleanup_chain = 0;
    s.cleanup_credit = std::max(0.0, s.cleanup_credit - 0.45);
  }
  if (moves < s.cleanup_after_move || s.cleanup_active || s.cleanup_sets_left > 0) return;
  if (s.cleanup_chain >= 3 || s.cleanup_credit >= 4.0) {
    const double heat = _director_challenge_heat();
    if (rng.randf() < lerp(0.72, 0.42, heat)) _start_cleanup_window();
    // Replaces the wait that _start_cleanup_window may just have set, so it has to follow that
    // call.
    s.cleanup_after_move =
        moves + int(rng.randi_range(18, 27)) + int(std::lround(9.0 * heat));
    // The credit is spent even when the roll opened no window.
    s.cleanup_credit = 0.0;
  } else if (moves >= 36 && counters.drought >= 7) {
    // A long drought opens a window without a roll.
    _start_cleanup_window();
    s.cleanup_after_move = moves + 18;
  }
}

// --- verification and bookkeeping ---

bool Director::_verify_trio_solution(BoardMask mask, const DirectorPlan& plan) {
  return sim_.verify_trio_solution(mask, plan.shapes, plan.solution);
}

// Accepts one to three pieces and tests each on the board left by the earlier placements and
// clears, so the order of the plan matters.
bool Director::_verify_prefix_solution(BoardMask mask, const DirectorPlan& plan) {
  if (plan.shapes.empty() || plan.shapes.size() > 3 || plan.shapes.size() != plan.solution.size()) {
    return false;
  }
  BoardMask board = mask;
  for (std::size_t i = 0; i < plan.shapes.size(); ++i) {
    if (!sim_.sim_can_place(board, plan.shapes[i], plan.solution[i])) return false;
    board = sim_.sim_place_and_clear(board, plan.shapes[i], plan.solution[i]).board;
  }
  return true;
}

void Director::_remember_shapes(std::span<const int> ids) {
  state_.recent_shapes.insert(state_.recent_shapes.end(), ids.begin(), ids.end());
  // Drops the oldest ids from the front; two below the limit, adding three removes one.
  const std::size_t excess =
      state_.recent_shapes.size() > std::size_t(RECENT_SHAPES_MAX)
          ? state_.recent_shapes.size() - std::size_t(RECENT_SHAPES_MAX)
          : 0;
  state_.recent_shapes.erase(state_.recent_shapes.begin(),
                             state_.recent_shapes.begin() + std::ptrdiff_t(excess));
}

std::vector<int> Director::_shuffled_display_order() {
  std::vector<int> order = {0, 1, 2};
  // Fisher-Yates shuffle that makes two range draws per call, even when a piece stays in place.
  for (int i = 2; i >= 1; --i) {
    const auto j = std::size_t(source_.generator_rng().randi_range(0, i));
    std::swap(order[std::size_t(i)], order[j]);
  }
  return order;
}

bool Director::_early_assistance() const {
  // Heat can end this before move 18: at move 17 with neutral rhythm, 0.332 passes, but heat 0.3
  // lowers it to 0.260.
  return source_.director_counters().moves < 18 && _assist_intensity() > 0.28;
}

double Director::_fit_offer_chance() const {
  if (state_.cleanup_active) return lerp(0.10, 0.48, state_.cleanup_strength);
  // Assist 0.43 gives about 0.115; the 0.14 cap takes over from roughly 0.55.
  return std::clamp(0.02 + 0.22 * _assist_intensity(), 0.02, 0.14);
}

}  // namespace director
