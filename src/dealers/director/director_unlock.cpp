// The unlock trio: support pieces that make room for a large shape that has none, found by a
// bounded scan of one or two supports, the second of which clears a line.

#include <algorithm>

#include "dealers/director/director.hpp"

namespace director {

namespace {

// Both scans share this clock and one node counter, so a first scan that runs out of time leaves
// the second nothing: it gives up at its first counted placement.
inline constexpr double UNLOCK_TIME_LIMIT_MS = 145.0;
inline constexpr int UNLOCK_FIRST_SCAN_NODES = 1150;
// Counts the nodes of both scans together. A first scan cut at its own 1150 leaves about 2600
// placements for the pairs.
inline constexpr int UNLOCK_TOTAL_NODES = 3750;
inline constexpr int UNLOCK_SECOND_SCAN_FIRSTS = 24;

}  // namespace

// Puts the target on the board the supports left, trying at most its first eight origins.
// support_origins must run parallel to support_ids. The result is empty when the target still has
// no place, or when no origin gives a trio that passes both checks at the end.
DirectorPlan Director::_finish_unlock_plan(BoardMask start_mask, BoardMask after, int target,
                                           std::span<const int> support_ids,
                                           std::span<const Origin> support_origins,
                                           int difficulty) {
  const board::OriginList origins = board::sim_legal_origins(after, shape_data(target));
  for (int k = 0; k < std::min(8, origins.size()); ++k) {
    DirectorPlan plan;
    for (std::size_t i = 0; i < support_ids.size(); ++i) {
      plan.add_step(support_ids[i], support_origins[i]);
    }
    plan.add_step(target, origins[k]);
    plan.quality = 30.0;
    plan.unlock_target = target;
    plan.unlock_after = int(support_ids.size());
    // With one support the target is the second step, so a third shape is picked for the board
    // after it, and a failed pick gives up only this origin. With two supports the target is
    // already the third step.
    if (support_ids.size() == 1) {
      const BoardMask board = board::sim_place_and_clear(after, shape_data(target), origins[k]).board;
      const std::optional<ShapePick> pick =
          _pick_shape_for_plan(board, start_mask, difficulty, plan.ids, 2);
      if (!pick) continue;
      const std::optional<PlannedOrigin> chosen =
          _pick_planned_origin(board, pick->index, pick->origins, difficulty);
      if (!chosen) continue;
      plan.add_step(pick->index, chosen->origin);
    }
    if (_verify_trio_solution(start_mask, plan) && _rhythm_plan_allowed(start_mask, plan)) {
      return plan;
    }
  }
  return {};
}

DirectorPlan Director::_construct_unlock_trio(BoardMask mask, int target, int difficulty) {
  if (!catalog_.contains(target)) return {};
  // A target that fits already needs no unlocking. The pruning below rests on this too: with no
  // place on mask, the target can gain one only from a cleared line.
  if (board::sim_first_legal_origin(mask, shape_data(target)).found) return {};
  const double started = source_.now_ms();
  const int free = board::sim_free_count(mask);
  engine::Rng& rng = source_.generator_rng();
  int nodes = 0;
  const auto count_node = [&] {
    ++nodes;
    if (nodes % 8 == 0) source_.generator_checkpoint();
  };
  const auto over = [&](int limit) {
    return nodes > limit || source_.now_ms() - started > UNLOCK_TIME_LIMIT_MS;
  };
  struct FirstMove {
    int id;
    Origin origin;
    BoardMask board;
    double rating;
  };
  std::vector<FirstMove> firsts;
  bool stopped = false;
  for (int id = 0; id < catalog_.size() && !stopped; ++id) {
    if (id == target || !shape_allowed(id, free)) continue;
    const board::ShapeData& data = shape_data(id);
    for (const Origin& origin : board::sim_legal_origins(mask, data)) {
      count_node();
      if (over(UNLOCK_FIRST_SCAN_NODES) || nodes > UNLOCK_TOTAL_NODES) {
        stopped = true;
        break;
      }
      const board::SimPlacement placed = board::sim_place_and_clear(mask, data, origin);
      if (placed.cleared_lines > 0) {
        const int ids[1] = {id};
        const Origin at[1] = {origin};
        DirectorPlan plan = _finish_unlock_plan(mask, placed.board, target, ids, at, difficulty);
        if (!plan.empty()) return plan;
      }
      // Moves that cleared a line but finished no plan are listed as well, since a second support
      // may still complete them. A line is worth 40 points; the random part of up to 4 only
      // reorders moves of similar rating.
      const double rating = 40.0 * placed.cleared_lines +
                            0.6 * _sim_near_line_score(placed.board) + rng.randf_range(0.0, 4.0);
      firsts.push_back({id, origin, placed.board, rating});
    }
  }
  std::stable_sort(firsts.begin(), firsts.end(),
                   [](const FirstMove& a, const FirstMove& b) { return a.rating > b.rating; });
  const std::size_t count = std::min<std::size_t>(firsts.size(), UNLOCK_SECOND_SCAN_FIRSTS);
  for (std::size_t f = 0; f < count; ++f) {
    const FirstMove& first = firsts[f];
    for (int id = 0; id < catalog_.size(); ++id) {
      // Allowed by the free cells of the start board, not of the board after the first support.
      if (id == target || !shape_allowed(id, free)) continue;
      const board::ShapeData& data = shape_data(id);
      for (const Origin& origin : board::sim_legal_origins(first.board, data)) {
        count_node();
        if (over(UNLOCK_TOTAL_NODES)) return {};
        const board::SimPlacement placed = board::sim_place_and_clear(first.board, data, origin);
        // Without a clear this support only fills cells, so the target gains no place that
        // first.board did not already offer.
        if (placed.cleared_lines == 0) continue;
        const int ids[2] = {first.id, id};
        const Origin at[2] = {first.origin, origin};
        DirectorPlan plan = _finish_unlock_plan(mask, placed.board, target, ids, at, difficulty);
        if (!plan.empty()) return plan;
      }
    }
  }
  return {};
}

}  // namespace director
