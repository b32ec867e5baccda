// The earlier rhythm tuning: its assist window, and its clean-up, unlock and choice steps (its
// pacing numbers are a tuning record in the header).

#include "dealers/previous_rhythm_dealer.hpp"

#include <algorithm>

namespace dealers {

// Tunes three parts of a deal: how much help it gets, which unlock it may offer and which
// candidate is dealt. _assist_intent keeps the current deal's view in rhythm and what must survive
// to the next deal in state. unlock_plan wraps the search of _previous_unlock_plan with a cache
// per board and a check that the unlock is a real decision. choose_profiled first widens a copy of
// the candidates, then narrows it, and hands the narrowed pool back through its argument, so the
// returned index belongs to that new list.
DealIntent PreviousRhythmDealer::_assist_intent(DealIntent info, int moves, bool beginning) {
  const int m = moves;
  const int occ = features.occupied;
  const bool relief = rhythm.rhythm_phase == "relief";
  const bool rebuilding = rhythm.rebuilding;
  int left = state.rhythm_assist_left;
  const int cooldown = state.rhythm_assist_after;
  // A window still running is dropped as soon as the phase is no longer relief or a rebuild is on.
  if (!relief || rebuilding) left = 0;
  rhythm.cleanup_priority.reset();

  const bool earned = m <= state.earned_relief_until && m >= cooldown && !rebuilding && occ >= 18;
  if (earned) {
    // Spends the earned relief: with -1 the test m <= earned_relief_until fails on later moves.
    // The new cooldown counts from this move, so a draw of 45 at move 50 blocks the next aid until
    // move 95.
    state.earned_relief_until = -1;
    state.rhythm_assist_after = m + static_cast<int>(rng->randi_range(45, 63));
    state.rhythm_last_strong_aid = m;
    rhythm.earned_relief = true;
    rhythm.rhythm_phase = "relief";
    info.help = 0.90;
    // The target never drops below 0.12: 0.25 - 0.18 would be 0.07 and becomes 0.12.
    info.target = std::max(0.12, info.target - 0.18);
    rhythm.desired_occupied = 15.0;
    info.goal = rng->randf() < 0.22;
    rhythm.strong_aid = true;
    // rhythm counts this deal too, state only what is left after it, hence 2 here and 1 in the
    // next line.
    rhythm.assist_sets_left = 2;
    state.rhythm_assist_left = 1;
    state.rhythm_phase = "relief";
    state.rhythm_left = 1;
    return info;
  }

  if (left == 0 && beginning && relief && !rebuilding && m >= cooldown && m >= 30 && occ > 0) {
    const bool credited = state.success_credit >= 4.0;
    const bool long_wait = m - state.last_clear >= 60;
    // A long wait with credit opens the window without drawing a real. Otherwise one real decides,
    // at 0.42 with credit and 0.20 without.
    const bool open = (long_wait && credited) || rng->randf() < (credited ? 0.42 : 0.20);
    if (open) {
      left = 3;
      state.rhythm_assist_after = m + static_cast<int>(rng->randi_range(39, 60));
      state.rhythm_last_strong_aid = m;
      state.rhythm_left = std::max(2, state.rhythm_left);
      // Opening costs credit: 4.0 falls to 1.5, below the credited threshold.
      state.success_credit = std::max(0.0, state.success_credit - 2.5);
    }
  }

  rhythm.strong_aid = left > 0;
  rhythm.assist_sets_left = left;
  if (left > 0) {
    // One strength for the whole window.
    info.goal = occ > 0;
    info.help = 0.90;
    info.target = std::max(0.12, info.target - 0.13);
    rhythm.desired_occupied = 10.0 + 4.0 * info.progress;
  }
  // Counts the window down by one deal: 3 on opening is stored as 2, then 1, then 0, after which a
  // new window may open.
  state.rhythm_assist_left = std::max(0, left - 1);
  return info;
}

DealIntent PreviousRhythmDealer::_fine_intent(DealIntent info, int moves) {
  info = RhythmDealer::_fine_intent(info, moves);
  // Has to follow the base call, so that an easy opening set there is dropped.
  rhythm.easy_opening.reset();
  return info;
}

std::optional<CleanupRoute> PreviousRhythmDealer::_strong_cleanup_route(BoardMask mask) {
  // The qualified call bypasses the override in PuzzleDealer, so its limit on occupied cells does
  // not apply here.
  return NaturalDealer::cleanup_route(mask);
}

std::optional<RawTrio> PreviousRhythmDealer::_previous_unlock_plan(BoardMask mask) {
  if (game->director_moves() - state.last_unlock_offer < UNLOCK_COOLDOWN) return std::nullopt;
  const std::vector<int> targets = unlock_targets(mask);
  if (targets.empty()) return std::nullopt;
  const std::vector<StackAction> clears = finishing(mask);
  const std::vector<StackAction> starts = unlock_starts(mask, clears);

  const std::size_t target_count = std::min<std::size_t>(UNLOCK_TARGETS, targets.size());
  for (std::size_t t = 0; t < target_count; ++t) {
    const int target = targets[t];
    for (const StackAction& start : starts) {
      if (cancelled_now()) return std::nullopt;
      const PartialTrio prefix = append_action(empty_path(mask), start);
      // The target already fits after one closing move. If complete finds no third piece, the
      // search goes on with a second closing move from the same start.
      if (fits(start.board, target)) {
        const std::vector<DealerAction> placed = actions(start.board, {target}, 1);
        if (placed.empty()) return std::nullopt;
        if (const std::optional<RawTrio> done = complete(append_action(prefix, placed.front()))) {
          return with_unlock_target(*done, target, 1);
        }
      }
      const std::vector<StackAction> seconds = finishing(start.board);
      const std::size_t second_count = std::min<std::size_t>(UNLOCK_SECONDS, seconds.size());
      for (std::size_t s = 0; s < second_count; ++s) {
        const StackAction& second = seconds[s];
        if (!fits(second.board, target)) continue;
        const std::vector<DealerAction> placed = actions(second.board, {target}, 1);
        if (placed.empty()) return std::nullopt;
        // Start, second and target already make three pieces, so complete is not needed. The final
        // argument is the number of placements before the target, 2 here and 1 above.
        const PartialTrio plan = append_action(append_action(prefix, second), placed.front());
        return with_unlock_target(plan.raw, target, 2);
      }
    }
  }
  return std::nullopt;
}

std::optional<RawTrio> PreviousRhythmDealer::unlock_plan(BoardMask mask) {
  // A search without result is cached as well, so a board with no unlock is not searched again.
  if (auto cached = unlock_cache.find(mask); cached != unlock_cache.end()) return cached->second;
  std::optional<RawTrio> raw = _previous_unlock_plan(mask);
  if (raw && raw->unlock_target) {
    const TrioPlan plan = describe(mask, *raw);
    const UnlockDecision decision = decision_evidence(mask, plan, *raw->unlock_target);
    // Recorded before the target may be reset below; the key uses only ids and solution, so it
    // stays valid.
    unlock_decisions[plan_key(raw->ids, raw->solution)] = decision;
    mark(*raw, "unlock_decision", to_json(decision));
    if (!decision.meaningful) {
      // Without a real choice the player unlocks by placing the trio at all.
      raw->unlock_target.reset();
      raw->unlock_after.reset();
      mark(*raw, "automatic_unlock", true);
    }
  }
  unlock_cache[mask] = raw;
  return raw;
}

std::size_t PreviousRhythmDealer::choose_profiled(std::vector<TrioPlan>& candidates) {
  if (candidates.empty() || cancelled_now()) return 0;
  std::vector<TrioPlan> pool = candidates;
  if (rhythm.challenge_probe) add_contrast_hand(pool);
  update_answer_window();
  add_relief_hands(pool);
  add_unlock_attempt(pool);
  add_owed_finisher(pool);
  const std::vector<bool> keeps = combo_safety(pool, true);
  if (cancelled_now()) return 0;

  std::vector<TrioPlan> safe;
  std::vector<TrioPlan> promised_plans;
  for (std::size_t i = 0; i < pool.size(); ++i) {
    // A plan beyond the end of keeps counts as not safe.
    if (i < keeps.size() && keeps[i]) safe.push_back(pool[i]);
    if (promised(pool[i])) promised_plans.push_back(pool[i]);
  }
  // Each filter replaces the pool only when it leaves something, so neither step can empty it.
  if (!safe.empty()) pool = std::move(safe);
  // A promise is kept even when it lets the combo lapse.
  if (!promised_plans.empty()) pool = std::move(promised_plans);
  pool = filter_rhythm(std::move(pool));
  pool = unlock_narrowing(std::move(pool), 0.75);
  if (cancelled_now() || pool.empty()) return 0;

  const std::size_t chosen = pick_profiled(pool);
  if (is_cancelled()) return 0;
  finish_choice(pool[chosen], false);
  for (TrioPlan& plan : pool) annotate(plan);
  // chosen indexes pool, not the list passed in, so the two must be exchanged together. The early
  // returns leave candidates untouched.
  candidates = std::move(pool);
  return chosen;
}

}  // namespace dealers
