// Footprint unlock plans (clear room for a large piece that has none) and combo preservation
// (what a trio does to the running combo, and a bounded beam search for one that keeps it).

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>

#include "dealers/rating_order.hpp"
#include "dealers/stack_dealer.hpp"

namespace dealers {

std::optional<RawTrio> StackDealer::unlock_plan(BoardMask mask) {
  // With false the search stops at its first workable plan, whether the room opens after one
  // placement or two.
  return find_unlock_plan(mask, false);
}

std::vector<int> StackDealer::unlock_targets(BoardMask mask) {
  std::vector<int> targets;
  for (int id = 0; id < catalog_size(); ++id) {
    if (is_removed(id)) continue;
    if ((spec(id).cells == 9 || spec(id).bar) && !fits(mask, id)) targets.push_back(id);
  }
  if (auto square = std::find(targets.begin(), targets.end(), SQUARE_ID); square != targets.end()) {
    // Moves the square to the front and keeps the others in id order: a, b, square, c becomes
    // square, a, b, c. The order matters because only the first UNLOCK_TARGETS entries are tried.
    std::rotate(targets.begin(), square, square + 1);
  }
  return targets;
}

std::vector<StackAction> StackDealer::unlock_starts(BoardMask mask,
                                                    const std::vector<StackAction>& clears) {
  // The clears arrive sorted best first, so a prefix is the best of them; the minimum covers a
  // shorter list.
  std::vector<StackAction> starts(
      clears.begin(), clears.begin() + std::min<std::ptrdiff_t>(FINISH_STARTS, std::ssize(clears)));
  int setups = 0;
  for (const StackAction& option : stack_options(mask, {}, true)) {
    if (setups == SETUP_STARTS) break;
    // Placements that clear are skipped because finishing has already supplied the ones that close
    // a line holding blocks.
    if (option.lines > 0) continue;
    starts.push_back(option);
    ++setups;
  }
  return starts;
}

RawTrio StackDealer::with_unlock_target(RawTrio raw, int target, int after) {
  raw.unlock_target = target;
  raw.unlock_after = after;
  return raw;
}

// Looks for a start that makes room for the target at once, or else a start and a closing second
// placement that do so together. In the first case the target is the second piece and complete
// adds a third; in the second the target is the last piece. When two steps are preferred, a
// one-step plan is only held as fallback while the search goes on.
std::optional<RawTrio> StackDealer::find_unlock_plan(BoardMask mask, bool prefer_two_steps) {
  if (game->director_moves() - state.last_unlock_offer < UNLOCK_COOLDOWN) return std::nullopt;
  const std::vector<int> targets = unlock_targets(mask);
  if (targets.empty()) return std::nullopt;
  const std::vector<StackAction> clears = finishing(mask);
  const std::vector<StackAction> starts = unlock_starts(mask, clears);

  std::optional<RawTrio> fallback;
  int extra = 0;
  const std::size_t target_count = std::min<std::size_t>(UNLOCK_TARGETS, targets.size());
  for (std::size_t t = 0; t < target_count; ++t) {
    const int target = targets[t];
    // Shapes that can make room for this target with a single clear on the starting board. A plan
    // using one of them does not truly need two steps.
    std::set<int> enablers;
    for (const StackAction& clear : clears) {
      if (fits(clear.board, target)) enablers.insert(clear.index);
    }
    for (const StackAction& start : starts) {
      if (cancelled_now()) return std::nullopt;
      const PartialTrio prefix = append_action(empty_path(mask), start);
      if (fits(start.board, target)) {
        if (fallback) continue;
        const std::vector<DealerAction> placed = actions(start.board, {target}, 1);
        if (placed.empty()) continue;
        if (const std::optional<RawTrio> done = complete(append_action(prefix, placed.front()))) {
          if (!prefer_two_steps) return with_unlock_target(*done, target, 1);
          fallback = with_unlock_target(*done, target, 1);
        }
        continue;
      }
      // With a fallback in hand only a genuine two-step plan is still of interest, so enabler
      // starts are skipped. The allowance of extra starts is shared by all targets, not renewed
      // for each.
      if (fallback) {
        if (enablers.count(start.index) > 0) continue;
        if (extra >= UNLOCK_EXTRA_STARTS) return fallback;
        ++extra;
      }
      const std::vector<StackAction> seconds = finishing(start.board);
      const std::size_t second_count = std::min<std::size_t>(UNLOCK_SECONDS, seconds.size());
      for (std::size_t s = 0; s < second_count; ++s) {
        const StackAction& second = seconds[s];
        if (!fits(second.board, target)) continue;
        const bool genuine = enablers.count(start.index) == 0 && enablers.count(second.index) == 0;
        if (!genuine && fallback) continue;
        const std::vector<DealerAction> placed = actions(second.board, {target}, 1);
        if (placed.empty()) continue;
        const PartialTrio plan = append_action(append_action(prefix, second), placed.front());
        // The last argument tells after how many placements the room counts as opened. It is 1 for
        // a plan with an enabler, although the target itself comes third.
        RawTrio raw = with_unlock_target(plan.raw, target, genuine ? 2 : 1);
        if (genuine || !prefer_two_steps) return raw;
        fallback = raw;
      }
    }
  }
  return fallback;
}

// Carries the current run of moves without a clear through the trio. Starting at 1 with line
// counts 0, 1, 0, the gap goes 2, 0, 1 and the first clear is step 1. Once the gap reaches the
// window the combo is lost, and a later clear does not restore it.
ComboInfo StackDealer::combo_info(const TrioPlan& plan) {
  ComboInfo info;
  info.active = game->combo_level() > 0;
  info.preserved = info.active;
  int gap = game->moves_without_clear();
  for (int step = 0; step < TRIO_SIZE; ++step) {
    if (plan.line_counts[static_cast<std::size_t>(step)] > 0) {
      gap = 0;
      if (info.first_clear_step < 0) info.first_clear_step = step;
    } else {
      gap += 1;
    }
    if (gap >= dealing::DealerSource::COMBO_WINDOW) info.preserved = false;
  }
  info.end_gap = gap;
  // After three moves without a clear the next deal must be able to close a line, so the best
  // closer on the final board is recorded. choose_profiled stores it as the owed finisher; without
  // one the continuation is not verified.
  if (info.preserved && gap == 3) {
    const std::vector<StackAction> closers = finishing(plan.final_mask);
    if (!closers.empty()) info.next_finisher = closers.front();
  }
  info.verified_continuation = info.preserved && (gap < 3 || info.next_finisher.has_value());
  return info;
}

// At each depth the best closers of each beam board are tried first, and the first that can be
// completed to a trio wins. Otherwise the beam grows by placements that clear nothing. With a
// deadline of 1 only closers on the start board are tried.
std::optional<RawTrio> StackDealer::combo_build(BoardMask mask, int deadline) {
  struct Entry {
    PartialTrio partial;
    double key = 0.0;
  };
  std::vector<Entry> beam{{empty_path(mask), 0.0}};
  std::unordered_set<BoardMask> seen;
  const int depths = std::min(TRIO_SIZE, deadline);
  for (int depth = 0; depth < depths; ++depth) {
    std::vector<Entry> kept;
    for (const Entry& entry : beam) {
      if (cancelled_now()) return std::nullopt;
      const PartialTrio& partial = entry.partial;
      const std::vector<StackAction> closers = finishing(partial.raw.final_mask);
      const std::size_t closer_count = std::min<std::size_t>(COMBO_CLOSERS, closers.size());
      for (std::size_t c = 0; c < closer_count; ++c) {
        ++combo_search_nodes;
        if (std::optional<RawTrio> done = complete(append_action(partial, closers[c]))) {
          mark(*done, "combo_constructed", true);
          return done;
        }
      }
      // Another quiet placement would use up the deadline or the last piece, so these boards are
      // not extended.
      if (depth + 1 >= deadline || depth == 2) continue;
      const std::vector<int> ids(partial.raw.ids.begin(), partial.raw.ids.begin() + partial.steps);
      std::map<int, int> per_family;
      for (const StackAction& option : stack_options(partial.raw.final_mask, ids, true)) {
        if (option.lines > 0) continue;
        int& count = per_family[family_of(option.index)];
        if (count >= 2) continue;
        // Counted before the duplicate test, so a board already seen still uses one of the two
        // places of its family.
        ++count;
        // The set is shared by all depths and beam entries, so a board reached by different orders
        // of pieces is expanded once.
        if (!seen.insert(option.board).second) continue;
        kept.push_back({append_action(partial, option), option.rating});
        if (static_cast<int>(per_family.size()) >= COMBO_FAMILIES) break;
      }
    }
    if (kept.empty()) break;
    // The key is the rating of the latest placement alone, not a sum along the path.
    sort_by_rating(kept, [](const Entry& e) { return e.key; });
    if (kept.size() > static_cast<std::size_t>(COMBO_BEAM)) kept.resize(COMBO_BEAM);
    beam = std::move(kept);
  }
  combo_search_limited = deadline > 1;
  return std::nullopt;
}

}  // namespace dealers
