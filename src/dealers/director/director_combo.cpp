// The combo guard: while a combo runs, keep the candidates whose witness clears within the
// combo window (reordering witnesses to get there), reserve a one-move finisher for the next
// deal, or build a combo bridge around an immediate clear. One budget per guard run.

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "dealers/director/director.hpp"
#include "dealers/director/director_math.hpp"

namespace director {

namespace {

// Shared by all searches of one guard run. The setup limit below is an extra cap on the setup scan
// alone, whose placements count against both.
inline constexpr int COMBO_SEARCH_NODES = 4200;
inline constexpr int COMBO_SETUP_NODES = 2200;
inline constexpr int COMBO_CLEAR_OPTIONS = 6;
inline constexpr int COMBO_SETUPS = 5;

int bar_count(std::span<const int> ids) {
  return int(std::count_if(ids.begin(), ids.end(),
                           [](int id) { return id == BAR5_HORIZONTAL || id == BAR5_VERTICAL; }));
}

// Keeps `list` sorted highest first, an equal rating after those already there, at most `cap`.
void insert_rated(std::vector<ClearOption>& list, ClearOption option, std::size_t cap) {
  auto at = std::upper_bound(list.begin(), list.end(), option.rating,
                             [](double r, const ClearOption& o) { return r > o.rating; });
  list.insert(at, option);
  if (list.size() > cap) list.pop_back();
}

}  // namespace

// Only reads the budget. Callers advance the node count and ask at intervals, so a search can run
// slightly past either limit.
bool Director::_combo_search_expired(const ComboSearchContext& context) {
  const double limit = source_.offer_fast() ? 45.0 : 110.0;
  return context.nodes >= COMBO_SEARCH_NODES || source_.now_ms() - context.started > limit;
}

// Returns the plan unchanged if its witness already clears in time, otherwise the first other
// order that does, or an empty plan. The order {2, 0, 1}, for example, plays the third placement
// first. Ids, shapes and origins move together, since entry i of each describes one placement.
DirectorPlan Director::_combo_reorder_witness(BoardMask mask, const DirectorPlan& plan) {
  if (_combo_plan_deadline(mask, plan) > 0) return plan;
  if (plan.size() != 3 || plan.ids.size() != 3) return {};
  const BoardMask final_mask = *_director_describe_plan(mask, plan).final_mask;
  constexpr std::array<std::array<int, 3>, 5> ORDERS = {
      {{0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};
  for (const std::array<int, 3>& order : ORDERS) {
    DirectorPlan copy = plan;
    for (std::size_t i = 0; i < 3; ++i) {
      const auto from = std::size_t(order[i]);
      copy.ids[i] = plan.ids[from];
      copy.shapes[i] = plan.shapes[from];
      copy.solution[i] = plan.solution[from];
    }
    // Another order can make a placement illegal or clear lines at a different moment and so leave
    // a different board. All three tests must pass, so the reordered plan still ends on the board
    // of the original.
    if (_verify_trio_solution(mask, copy) && _combo_plan_deadline(mask, copy) > 0 &&
        _director_describe_plan(mask, copy).final_mask == final_mask) {
      return copy;
    }
  }
  return {};
}

// Finds single placements that complete a line with one to five holes. Each shape is laid so that
// each of its cells in turn covers the first hole, which is enough because a completing placement
// must cover that hole. With holes at x 2 and 3 of row 3, a horizontal pair is tried at origins
// (2, 3) and (1, 3), and only the first can fill both.
std::vector<ClearOption> Director::_combo_clear_options(BoardMask mask, int free,
                                                        std::span<const int> picked,
                                                        ComboSearchContext& context) {
  std::vector<ClearOption> options;
  std::set<std::pair<int, int>> taken;  // id and origin cell
  for (int line = 0; line < 16; ++line) {
    const BoardMask line_mask = board::simulation_line_masks[std::size_t(line)];
    const int filled = occupied_count(mask & line_mask);
    const int holes = 8 - filled;
    // A full line has no hole to anchor on, and an untouched line is not treated as a clear in
    // progress.
    if (filled == 0 || holes == 0 || holes > 5) continue;
    const BoardMask hole_mask = line_mask & ~mask;
    // The first hole: the smallest x of a row, the smallest y of a column; both are the lowest
    // set bit of the line's holes.
    const int anchor = std::countr_zero(hole_mask);
    const int ax = anchor % 8;
    const int ay = anchor / 8;
    for (int id = 0; id < catalog_.size(); ++id) {
      if (!shape_allowed(id, free) || board::same_shape_count(picked, id) >= 2) continue;
      if ((id == BAR5_HORIZONTAL || id == BAR5_VERTICAL) && bar_count(picked) >= 2) continue;
      if (shape_cells(id) < holes) continue;
      const board::ShapeData& data = shape_data(id);
      for (const board::Cell& cell : catalog_.shape(id)) {
        // Counts every alignment tried, legal or not. When the budget runs out, the options found
        // so far are still returned.
        ++context.nodes;
        if (context.nodes % 64 == 0) {
          source_.generator_checkpoint();
          if (_combo_search_expired(context)) return options;
        }
        // The origin can lie off the board: a hole at x 0 and a cell at x 1 give -1. The legality
        // test must therefore come before the shift, which is undefined for a negative count.
        const Origin origin{ax - cell.x, ay - cell.y};
        if (!board::sim_can_place(mask, data, origin)) continue;
        const BoardMask placed = data.base_mask << board::cell_index(origin.x, origin.y);
        if ((placed & hole_mask) != hole_mask) continue;
        // A placement that completes a row and a column is met once for each line; only the first
        // meeting is kept.
        if (!taken.insert({id, board::cell_index(origin.x, origin.y)}).second) continue;
        const board::SimPlacement result = board::sim_place_and_clear(mask, data, origin);
        if (result.cleared_lines == 0) continue;
        // A three-cell shape clearing two lines rates 3 + 8 = 11, ahead of a five-cell shape
        // clearing one at 5 + 4 = 9.
        insert_rated(options,
                     {id, origin, result.board, result.cleared_lines,
                      double(shape_cells(id)) + 4.0 * result.cleared_lines},
                     COMBO_CLEAR_OPTIONS);
      }
    }
  }
  return options;
}

// Replays the given steps from `mask`, so each origin must be legal on the board left by the steps
// before it. The remaining places are filled with ordinary picks: one clearing step needs two of
// them, a setup with its finisher needs one.
DirectorPlan Director::_combo_complete_plan(BoardMask mask, std::span<const ClearOption> steps,
                                            int difficulty) {
  DirectorPlan plan;
  plan.quality = 30.0;
  plan.combo_bridge = true;
  BoardMask board = mask;
  for (const ClearOption& step : steps) {
    if (!catalog_.contains(step.index)) return {};
    plan.add_step(step.index, step.origin);
    board = board::sim_place_and_clear(board, shape_data(step.index), step.origin).board;
  }
  while (plan.size() < 3) {
    source_.generator_checkpoint();
    const std::optional<ShapePick> pick =
        _pick_shape_for_plan(board, mask, difficulty, plan.ids, plan.size());
    if (!pick) return {};
    const std::optional<PlannedOrigin> chosen =
        _pick_planned_origin(board, pick->index, pick->origins, difficulty);
    if (!chosen) return {};
    plan.add_step(pick->index, chosen->origin);
    board = chosen->result.board;
  }
  // The added pieces were picked one at a time, so the finished trio is checked as a whole for its
  // witness, the rhythm rules and a clear inside the combo window.
  if (!_verify_trio_solution(mask, plan) || !_rhythm_plan_allowed(mask, plan) ||
      _combo_plan_deadline(mask, plan) <= 0) {
    return {};
  }
  return plan;
}

// Tries the immediate clears first, best rated first, and returns the first that can be completed
// to a trio. Only if none works does it look for a setup move followed by a clear.
DirectorPlan Director::_construct_combo_bridge(BoardMask mask, int difficulty,
                                               ComboSearchContext& context) {
  const int free = board::sim_free_count(mask);
  for (const ClearOption& option : _combo_clear_options(mask, free, {}, context)) {
    DirectorPlan plan = _combo_complete_plan(mask, std::span<const ClearOption>(&option, 1),
                                             difficulty);
    if (!plan.empty()) return plan;
  }
  // A setup and its clear take two placements, so two must be left in the window: a gap of 2
  // leaves 4 - 2 = 2 and goes on, a gap of 3 leaves 1 and stops.
  if (4 - source_.moves_without_clear() < 2 || _combo_search_expired(context)) return {};
  // Setup moves that leave the board ready for a clear.
  const double started = source_.now_ms();
  // The setup scan has its own clock and node count, so that it cannot use up the whole shared
  // budget before the finishers are searched.
  const double limit = source_.offer_fast() ? 23.0 : 55.0;
  int nodes = 0;
  const auto setup_over = [&] {
    return nodes >= COMBO_SETUP_NODES || source_.now_ms() - started > limit;
  };
  std::vector<ClearOption> setups;
  bool stopped = false;
  for (int id = 0; id < catalog_.size() && !stopped; ++id) {
    if (!shape_allowed(id, free)) continue;
    const board::ShapeData& data = shape_data(id);
    for (const Origin& origin : board::sim_legal_origins(mask, data)) {
      ++nodes;
      ++context.nodes;
      if (nodes % 48 == 0) {
        source_.generator_checkpoint();
        if (setup_over()) {
          stopped = true;
          break;
        }
      }
      const BoardMask after = board::sim_place_and_clear(mask, data, origin).board;
      // Setup cost dominates: cost 2 with a one-cell shape rates -4 + 0.4 = -3.6, ahead of cost 3
      // with a five-cell shape at -6 + 2 = -4.
      insert_rated(setups,
                   {id, origin, after, 0, -2.0 * _clear_setup_cost(after) + 0.4 * shape_cells(id)},
                   COMBO_SETUPS);
    }
    // Repeated after each shape, because the check inside the loop runs only at every 48th
    // placement.
    if (setup_over()) stopped = true;
  }
  for (const ClearOption& setup : setups) {
    if (_combo_search_expired(context)) break;
    const int picked[1] = {setup.index};
    // The finisher is searched on the board the setup leaves, with the setup's shape passed as
    // picked so that the limits on repeats and five-cell bars count it.
    const std::vector<ClearOption> finishers =
        _combo_clear_options(setup.board, free, picked, context);
    for (std::size_t k = 0; k < std::min<std::size_t>(2, finishers.size()); ++k) {
      const std::array<ClearOption, 2> steps = {setup, finishers[k]};
      DirectorPlan plan = _combo_complete_plan(mask, steps, difficulty);
      if (!plan.empty()) return plan;
    }
  }
  return {};
}

// Narrows the candidates or replaces them with a single plan, and hands the original list back
// when it can do neither, so a non-empty list never comes back empty.
std::vector<DirectorPlan> Director::_combo_guard_candidates(BoardMask mask,
                                                            std::vector<DirectorPlan> candidates,
                                                            int difficulty) {
  if (source_.combo_level() <= 0) return candidates;
  std::vector<DirectorPlan> keeping;
  for (const DirectorPlan& candidate : candidates) {
    DirectorPlan reordered = _combo_reorder_witness(mask, candidate);
    if (!reordered.empty()) keeping.push_back(std::move(reordered));
  }
  // Once any witness clears in time, candidates that do not are dropped and no attempt or random
  // number is spent.
  if (!keeping.empty()) return keeping;
  const int moves = source_.director_counters().moves;
  if (std::any_of(candidates.begin(), candidates.end(),
                  [](const DirectorPlan& p) { return p.cleanup_route; }) ||
      moves < state_.director_combo_attempt_after) {
    return candidates;
  }
  const int gap = source_.moves_without_clear();
  const double chance = lerp(0.94, 0.84, _director_challenge_heat());
  // The order of the operands matters: a random number is drawn only while the gap is below 2.
  // Drawing it at other times would shift every later number from the generator. From a gap of 2
  // on, the search always runs.
  if (gap < 2 && source_.generator_rng().randf() > chance) return candidates;
  // Set before the searches, so a failed attempt waits as well: after one at move 12 the next can
  // come at move 15.
  state_.director_combo_attempt_after = moves + 3;
  ComboSearchContext context{source_.now_ms(), 0};
  // The last placement cleared: the next deal's first placement is still inside the window.
  if (4 - gap > 3) {
    for (std::size_t i = 0; i < std::min<std::size_t>(3, candidates.size()); ++i) {
      if (_combo_search_expired(context)) break;
      const BoardMask final_mask = *_director_describe_plan(mask, candidates[i]).final_mask;
      const std::vector<ClearOption> options =
          _combo_clear_options(final_mask, board::sim_free_count(final_mask), {}, context);
      if (options.empty()) continue;
      DirectorPlan hinted = candidates[i];
      // The hint holds only on the board it was found on, so that board is stored beside it in
      // `combo_expected`.
      hinted.combo_hint = RouteStep{options[0].index, options[0].origin.x, options[0].origin.y};
      hinted.combo_expected = final_mask;
      return {hinted};
    }
  }
  DirectorPlan bridge = _construct_combo_bridge(mask, difficulty, context);
  if (!bridge.empty()) return {bridge};
  return candidates;
}

}  // namespace director
