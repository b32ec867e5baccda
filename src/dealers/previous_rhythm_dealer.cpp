// The earlier rhythm tuning: its pacing numbers, its assist window, and its clean-up, unlock
// and choice steps.

#include "dealers/previous_rhythm_dealer.hpp"

#include <algorithm>
#include <cmath>

#include "dealers/natural_math.hpp"

namespace dealers {

DealIntent PreviousRhythmDealer::pacing(int moves, int combo) {
  const int m = moves;
  const int c = combo;
  const int occ = features.occupied;
  if (state.empty()) {
    dealing::NaturalState first;
    first.created = true;
    first.last_clear = 0;
    first.last_aid = -100;
    first.last_combo = c;
    first.variation = rng->randf_range(0.9, 1.1);
    first.cycle = 0;
    state = first;
  }
  state.rhythm_schema = 1;

  const double p = std::pow(std::clamp(std::max(0, m - 24) / 180.0, 0.0, 1.0), 1.15);
  const double load = std::pow(std::clamp(c / 100.0, 0.0, 1.5), 1.3) * 0.15;

  const std::string stored = state.rhythm_phase;
  const int k = state.rhythm_left;
  const bool beginning = stored != "relief" || k <= 0;

  std::string phase;
  int n = 1;
  if (m < 30) {
    phase = "opening";
  } else if (k <= 0 || stored == "opening") {
    if (stored == "opening" || stored == "relief") {
      phase = "build";
      n = static_cast<int>(rng->randi_range(3, 4));
    } else if (stored == "build") {
      phase = "test";
      const int lo = p > 0.35 ? 3 : 2;
      const int hi = p > 0.75 ? 5 : 4;
      n = static_cast<int>(rng->randi_range(lo, hi)) + (c >= 40 ? 1 : 0) + (c >= 90 ? 1 : 0);
    } else {
      phase = "relief";
      n = 2 + (rng->randf() < 0.28 ? 1 : 0);
    }
    state.cycle += 1;
  } else {
    phase = stored;
    n = k;
  }

  if (state.rhythm_combo_drop && m - state.rhythm_last_relief >= 24 && occ >= 36 &&
      phase != "test") {
    phase = "relief";
    n = 2;
    state.rhythm_last_relief = m;
  }
  state.rhythm_combo_drop = false;

  const bool rebuilding = m < state.rhythm_rebuild_until;
  bool goal = phase == "relief" && !rebuilding && occ >= 42 && m - state.last_clear >= 12 &&
              rng->randf() < 0.50;
  if (phase == "opening" && m >= 12 && !rebuilding && m - state.last_clear >= 12) {
    goal = rng->randf() < 0.12;
  }

  double target = 0.36 + 0.33 * p + load;
  double help = 0.10;
  double desired = 28.0 + 8.0 * p;
  if (phase == "test") {
    target += 0.21;
    help = 0.04;
    desired = 36.0 + 9.0 * p + std::min(2.0, c / 50.0);
  } else if (phase == "relief") {
    target -= 0.14;
    help = 0.42;
    desired = 26.0 + 5.0 * p;
  } else if (phase == "opening") {
    // Opening deals all lie below placement 30, so m / 30 stays below 1.
    const double ramp = m / 30.0;
    target = 0.23 + 0.16 * ramp;
    help = lerp(0.55, 0.30, ramp);
    desired = 17.0 + 4.0 * ramp + (m >= 12 ? 2.0 : 0.0);
  }
  if (rebuilding) {
    goal = false;
    desired = std::max(desired, 22.0);
    help = std::min(help, 0.28);
  }

  const std::string base = phase == "test" ? "challenge" : phase == "relief" ? "recovery" : phase;
  state.rhythm_phase = phase;
  state.rhythm_left = n - 1;
  state.phase = base;
  state.left = n - 1;

  DealIntent info;
  info.phase = base;
  info.help = help;
  info.target = std::clamp(target, 0.12, 0.94);
  info.progress = p;
  info.combo_load = load;
  info.goal = goal;
  rhythm = RhythmIntent{};
  rhythm.rhythm_phase = phase;
  rhythm.desired_occupied = desired;
  rhythm.rebuilding = rebuilding;
  intent = info;
  info = _assist_intent(info, m, beginning);
  intent = info;
  return _fine_intent(info, m);
}

DealIntent PreviousRhythmDealer::_assist_intent(DealIntent info, int moves, bool beginning) {
  const int m = moves;
  const int occ = features.occupied;
  const bool relief = rhythm.rhythm_phase == "relief";
  const bool rebuilding = rhythm.rebuilding;
  int left = state.rhythm_assist_left;
  const int cooldown = state.rhythm_assist_after;
  if (!relief || rebuilding) left = 0;
  rhythm.cleanup_priority.reset();

  const bool earned = m <= state.earned_relief_until && m >= cooldown && !rebuilding && occ >= 18;
  if (earned) {
    state.earned_relief_until = -1;
    state.rhythm_assist_after = m + static_cast<int>(rng->randi_range(45, 63));
    state.rhythm_last_strong_aid = m;
    rhythm.earned_relief = true;
    rhythm.rhythm_phase = "relief";
    info.help = 0.90;
    info.target = std::max(0.12, info.target - 0.18);
    rhythm.desired_occupied = 15.0;
    info.goal = rng->randf() < 0.22;
    rhythm.strong_aid = true;
    rhythm.assist_sets_left = 2;
    state.rhythm_assist_left = 1;
    state.rhythm_phase = "relief";
    state.rhythm_left = 1;
    return info;
  }

  if (left == 0 && beginning && relief && !rebuilding && m >= cooldown && m >= 30 && occ > 0) {
    const bool credited = state.success_credit >= 4.0;
    const bool long_wait = m - state.last_clear >= 60;
    const bool open = (long_wait && credited) || rng->randf() < (credited ? 0.42 : 0.20);
    if (open) {
      left = 3;
      state.rhythm_assist_after = m + static_cast<int>(rng->randi_range(39, 60));
      state.rhythm_last_strong_aid = m;
      state.rhythm_left = std::max(2, state.rhythm_left);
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
  state.rhythm_assist_left = std::max(0, left - 1);
  return info;
}

DealIntent PreviousRhythmDealer::_fine_intent(DealIntent info, int moves) {
  info = RhythmDealer::_fine_intent(info, moves);
  rhythm.easy_opening.reset();
  return info;
}

std::optional<CleanupRoute> PreviousRhythmDealer::_strong_cleanup_route(BoardMask mask) {
  return NaturalDealer::cleanup_route(mask);
}

std::optional<RawTrio> PreviousRhythmDealer::_previous_unlock_plan(BoardMask mask) {
  if (game->director_moves() - state.last_unlock_offer < UNLOCK_COOLDOWN) return std::nullopt;
  std::vector<int> targets;
  for (int id = 0; id < catalog_size(); ++id) {
    if (is_removed(id)) continue;
    if ((spec(id).cells == 9 || spec(id).bar) && !fits(mask, id)) targets.push_back(id);
  }
  if (targets.empty()) return std::nullopt;
  if (auto square = std::find(targets.begin(), targets.end(), SQUARE_ID); square != targets.end()) {
    std::rotate(targets.begin(), square, square + 1);
  }

  const std::vector<StackAction> clears = finishing(mask);
  std::vector<StackAction> starts(
      clears.begin(), clears.begin() + std::min<std::ptrdiff_t>(FINISH_STARTS, std::ssize(clears)));
  int setups = 0;
  for (const StackAction& option : stack_options(mask, {}, true)) {
    if (setups == SETUP_STARTS) break;
    if (option.lines > 0) continue;
    starts.push_back(option);
    ++setups;
  }

  auto with_target = [](RawTrio raw, int target, int after) {
    raw.unlock_target = target;
    raw.unlock_after = after;
    return raw;
  };
  const std::size_t target_count = std::min<std::size_t>(UNLOCK_TARGETS, targets.size());
  for (std::size_t t = 0; t < target_count; ++t) {
    const int target = targets[t];
    for (const StackAction& start : starts) {
      if (cancelled_now()) return std::nullopt;
      const PartialTrio prefix = append_action(empty_path(mask), start);
      if (fits(start.board, target)) {
        const std::vector<DealerAction> placed = actions(start.board, {target}, 1);
        if (placed.empty()) return std::nullopt;
        if (const std::optional<RawTrio> done = complete(append_action(prefix, placed.front()))) {
          return with_target(*done, target, 1);
        }
      }
      const std::vector<StackAction> seconds = finishing(start.board);
      const std::size_t second_count = std::min<std::size_t>(UNLOCK_SECONDS, seconds.size());
      for (std::size_t s = 0; s < second_count; ++s) {
        const StackAction& second = seconds[s];
        if (!fits(second.board, target)) continue;
        const std::vector<DealerAction> placed = actions(second.board, {target}, 1);
        if (placed.empty()) return std::nullopt;
        const PartialTrio plan = append_action(append_action(prefix, second), placed.front());
        return with_target(plan.raw, target, 2);
      }
    }
  }
  return std::nullopt;
}

std::optional<RawTrio> PreviousRhythmDealer::unlock_plan(BoardMask mask) {
  if (auto cached = unlock_cache.find(mask); cached != unlock_cache.end()) return cached->second;
  std::optional<RawTrio> raw = _previous_unlock_plan(mask);
  if (raw && raw->unlock_target) {
    const TrioPlan plan = describe(mask, *raw);
    const UnlockDecision decision = decision_evidence(mask, plan, *raw->unlock_target);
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
    if (i < keeps.size() && keeps[i]) safe.push_back(pool[i]);
    if (promised(pool[i])) promised_plans.push_back(pool[i]);
  }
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
  candidates = std::move(pool);
  return chosen;
}

}  // namespace dealers
