// The all-clear search: a beam of at most seven boards per level, explored depth first, at
// most three placements deep, bounded by placements and by time; a path that empties the
// board is filled up to a trio.

#include <algorithm>

#include "dealers/director/director.hpp"
#include "dealers/director/director_math.hpp"

namespace director {

// A board reached by the search and the path to it. `picked` and `solution` run in parallel, entry
// i being the i-th placement, so neither may be sorted or trimmed alone. `lines` is the total
// along the path, and `rating` only orders siblings.
struct Director::ClearSearchNode {
  BoardMask mask = 0;
  std::vector<int> picked;
  std::vector<Origin> solution;
  int lines = 0;
  double rating = 0.0;
};

// One instance is passed by reference through the whole recursion, so the node count and the clock
// cover the entire search and `expired` stops every level. `free` stays the start board's count,
// which shape_allowed receives at every depth.
struct Director::ClearSearchContext {
  double started = 0.0;
  int nodes = 0;
  bool expired = false;
  int free = 0;
  int depth = 0;
};

namespace {

int bar_count(std::span<const int> picked) {
  return int(std::count_if(picked.begin(), picked.end(),
                           [](int id) { return id == BAR5_HORIZONTAL || id == BAR5_VERTICAL; }));
}

// Takes a copy, because the caller's list must keep its witness order.
std::vector<int> sorted_ids(std::vector<int> ids) {
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace

// With clean-up active or early help the search accepts up to 48 occupied cells instead of 40, so
// a board with 44 is searched only then. A board that is already empty has nothing to clear and
// gives no plan.
DirectorPlan Director::_director_search_all_clear(BoardMask start_mask) {
  const bool widened = state_.cleanup_active || _early_assistance();
  const int limit = widened ? 48 : DIRECTOR_ALL_CLEAR_MAX_OCCUPIED;
  if (start_mask == 0 || occupied_count(start_mask) > limit) return {};
  ClearSearchContext context;
  context.started = source_.now_ms();
  context.free = board::sim_free_count(start_mask);
  ClearSearchNode root;
  root.mask = start_mask;
  return _director_clear_step(start_mask, root, context);
}

// Scans every allowed placement on this board before going deeper, so a clear in one placement is
// found before longer ones are tried. Each call keeps its own list, so at most 1 + 7 + 49 = 57
// boards are scanned.
DirectorPlan Director::_director_clear_step(BoardMask start_mask, const ClearSearchNode& previous,
                                            ClearSearchContext& context) {
  const int depth = int(previous.picked.size());
  context.depth = depth;
  if (depth >= 3 || context.expired) return {};
  const bool fast = source_.offer_fast();
  const int node_limit = fast ? 1600 : DIRECTOR_ALL_CLEAR_MAX_NODES;
  const double time_limit = fast ? 28.0 : DIRECTOR_ALL_CLEAR_TIME_MS;
  const bool bars_full = bar_count(previous.picked) >= 2;

  std::vector<ClearSearchNode> options;
  std::vector<std::vector<int>> option_keys;  // sorted ids of each option
  for (int id = 0; id < catalog_.size(); ++id) {
    if (bars_full && (id == BAR5_HORIZONTAL || id == BAR5_VERTICAL)) continue;
    if (!shape_allowed(id, context.free)) continue;
    if (board::same_shape_count(previous.picked, id) >= 2) continue;
    const board::ShapeData& data = shape_data(id);
    const board::OriginList origins = board::sim_legal_origins(previous.mask, data);
    for (const Origin& origin : origins) {
      // The count is compared with the limit only at multiples of 24, so the limit of 7000 takes
      // effect at 7008 and the fast limit of 1600 at 1608.
      ++context.nodes;
      // The budget is read only at every 24th placement.
      if (context.nodes % 24 == 0) {
        source_.generator_checkpoint();
        if (context.nodes >= node_limit || source_.now_ms() - context.started > time_limit) {
          context.expired = true;
          return {};
        }
      }
      // One cleared line weighs as much as 8/3 cells: 10 cells left after 2 lines rate -30 + 16 =
      // -14, ahead of 8 cells left without a line at -24.
      const board::SimPlacement step = board::sim_place_and_clear(previous.mask, data, origin);
      const double rating =
          -3.0 * occupied_count(step.board) + 8.0 * (previous.lines + step.cleared_lines);
      // Skips entries that a full list would drop again, before their vectors are copied. An
      // emptied board is exempt, so its rating can never cost the search its goal.
      if (step.board != 0 && int(options.size()) >= DIRECTOR_ALL_CLEAR_BEAM &&
          rating <= options.back().rating) {
        continue;
      }
      std::vector<int> picked = previous.picked;
      picked.push_back(id);
      std::vector<int> key = sorted_ids(picked);
      bool seen = false;
      for (std::size_t k = 0; k < options.size() && !seen; ++k) {
        seen = options[k].mask == step.board && option_keys[k] == key;
      }
      if (seen) continue;
      std::vector<Origin> solution = previous.solution;
      solution.push_back(origin);
      if (step.board == 0) {
        return _director_finish_clear_plan(start_mask, std::move(picked), std::move(solution));
      }
      // Sorted highest first; an equal rating goes after the ones already there.
      auto at = std::upper_bound(options.begin(), options.end(), rating,
                                 [](double r, const ClearSearchNode& n) { return r > n.rating; });
      // Taken before the insert, which may invalidate `at`; the key must go to the same index to
      // keep both lists parallel.
      const auto index = at - options.begin();
      options.insert(at, ClearSearchNode{step.board, std::move(picked), std::move(solution),
                                         previous.lines + step.cleared_lines, rating});
      option_keys.insert(option_keys.begin() + index, std::move(key));
      if (int(options.size()) > DIRECTOR_ALL_CLEAR_BEAM) {
        options.pop_back();
        option_keys.pop_back();
      }
    }
  }
  // After the third placement only an emptied board counts, so the options gathered at depth 2 are
  // not followed.
  if (depth < 2) {
    for (const ClearSearchNode& option : options) {
      DirectorPlan found = _director_clear_step(start_mask, option, context);
      if (!found.empty()) return found;
      if (context.expired) break;
    }
  }
  return {};
}

// The path has emptied the board, so filling starts from mask 0: a clear in two placements needs
// one more pick, a clear in three needs none. If a pick or its origin fails, the whole plan is
// dropped rather than returned short.
DirectorPlan Director::_director_finish_clear_plan(BoardMask start_mask, std::vector<int> picked,
                                                   std::vector<Origin> origins) {
  DirectorPlan plan;
  for (std::size_t i = 0; i < picked.size(); ++i) plan.add_step(picked[i], origins[i]);
  BoardMask board = 0;
  while (plan.size() < 3) {
    source_.generator_checkpoint();
    const std::optional<ShapePick> pick =
        _pick_shape_for_plan(board, start_mask, 0, plan.ids, plan.size(), true);
    if (!pick) return {};
    const std::optional<PlannedOrigin> chosen =
        _pick_planned_origin(board, pick->index, pick->origins, 0);
    if (!chosen) return {};
    plan.add_step(pick->index, chosen->origin);
    board = chosen->result.board;
  }
  plan.quality = 45.0;
  plan.targeted_clear = true;
  return plan;
}

}  // namespace director
