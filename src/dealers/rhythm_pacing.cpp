// The rhythm dealer's intent: the phase cycle and its pacing, the assist windows of strong help
// and earned relief, the challenge probe decision, and the draw weights and acceptance that
// follow from them.

#include <algorithm>
#include <cmath>

#include "dealers/natural_math.hpp"
#include "dealers/rhythm_dealer.hpp"

namespace dealers {
namespace {

// Decides how hard and how helpful the next deal should be. pacing() reads the stored phase, moves
// the cycle on, sets the base numbers and passes them through _assist_intent and then
// _fine_intent; that order matters, as probes depend on whether strong help was granted. The
// results go into intent and rhythm, while counters and cooldowns go into state for later deals.
// family_weight and acceptable then apply these decisions to pieces and plans. A stored route
// whose expected board matches the current one is a promise, and it holds back both overdue
// clean-ups and probes.
bool promise_for(const dealing::NaturalState& state, BoardMask board) {
  return state.route.has_value() && state.route->expected == board;
}

}  // namespace

// The caches have to be emptied here: direct_answers() takes any entry in exact_answers as a
// finished scan and would answer for the previous board.
void RhythmDealer::configure(dealing::DealerSource& source, const dealing::NaturalState& memory) {
  StackDealer::configure(source, memory);
  rhythm = RhythmIntent{};
  cover_minimum = 0;
  cover_forbidden.clear();
  exact_answers.clear();
  staged_attempts = 0;
  rhythm_filters.clear();
  defer_direct = true;
  unlock_cache.clear();
  early_clear_cache.clear();
  rhythm_profiles.clear();
  unlock_decisions.clear();
  previous_generator = source.flags().previous_generator;
  difficulty_override = source.flags().difficulty_override;
}

DealResult RhythmDealer::generate(BoardMask mask, int moves, int combo) {
  DealResult result = StackDealer::generate(mask, moves, combo);
  if (result.report.kind == ReportKind::Planned && result.plan &&
      result.plan->extra.contains("rhythm_profile")) {
    result.report.extra["rhythm_profile"] = result.plan->extra["rhythm_profile"];
  }
  return result;
}

DealIntent RhythmDealer::pacing(int moves, int combo) {
  const RhythmPacingTuning& t = pacing_tuning();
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
  // The other keys carry their defaults in the memory record itself.
  state.rhythm_schema = 1;

  // Progress is 0 up to move 24 and reaches 1 at move 204.
  const double p = std::pow(std::clamp(std::max(0, m - 24) / 180.0, 0.0, 1.0), 1.15);
  // Combo adds 0.15 to the target at 100 and levels off from 150 on, at about 0.25.
  const double load = std::pow(std::clamp(c / 100.0, 0.0, 1.5), 1.3) * 0.15;

  const std::string stored = state.rhythm_phase;
  const int k = state.rhythm_left;
  // Read before the phase changes: true unless a relief stretch is still running, so an assist
  // window opens by chance only on the first deal of a relief.
  const bool beginning = stored != "relief" || k <= 0;

  std::string phase;
  int n = 1;
  if (m < 30) {
    phase = "opening";
    n = 1;
  } else if (k <= 0 || stored == "opening") {
    if (stored == "opening" || stored == "relief") {
      phase = "build";
      n = static_cast<int>(rng->randi_range(3, 4));
    } else if (stored == "build") {
      phase = "test";
      // Tests grow with the round, from 2 to 4 deals early on to 3 to 5 late. Combos of 40 and 90
      // each add one, so the longest test is 7.
      const int lo = p > 0.35 ? 3 : 2;
      const int hi = p > 0.75 ? 5 : 4;
      n = static_cast<int>(rng->randi_range(lo, hi)) + (c >= 40 ? 1 : 0) + (c >= 90 ? 1 : 0);
    } else {
      phase = "relief";
      n = t.relief_deals + (rng->randf() < 0.28 ? 1 : 0);
    }
    state.cycle += 1;
  } else {
    phase = stored;
    n = k;
  }

  // A long combo lost on a crowded board earns a short relief, but never cuts a test short.
  if (state.rhythm_combo_drop && m - state.rhythm_last_relief >= 24 && occ >= 36 &&
      phase != "test") {
    phase = "relief";
    n = 2;
    state.rhythm_last_relief = m;
  }
  // Cleared whether or not it led to a relief, so a lost combo affects just the next deal.
  state.rhythm_combo_drop = false;

  const bool rebuilding = m < state.rhythm_rebuild_until;
  // The draw stands last, so the random stream advances only when all the other conditions hold.
  // The default upper bound of 40 agrees with the limit in cleanup_route.
  bool goal = phase == "relief" && !rebuilding && occ >= t.relief_goal_min_occupied &&
              occ <= t.relief_goal_max_occupied && m - state.last_clear >= 12 &&
              rng->randf() < 0.50;
  if (phase == "opening" && m >= 12 && !rebuilding && m - state.last_clear >= 12) {
    goal = rng->randf() < 0.12;
  }

  // At progress 0.5 without a combo this gives 0.525 for build, 0.735 for test and 0.385 for
  // relief.
  double target = 0.36 + 0.33 * p + load;
  double help = 0.10;
  double desired = t.build_desired + t.build_desired_progress * p;
  if (phase == "test") {
    target += 0.21;
    help = 0.04;
    desired = t.test_desired + t.test_desired_progress * p + std::min(2.0, c / 50.0);
  } else if (phase == "relief") {
    target -= 0.14;
    help = 0.42;
    desired = t.relief_desired + 5.0 * p;
  } else if (phase == "opening") {
    // With the default tuning, move 21 gives a ramp of 9 / 18 = 0.5, hence target 0.31, help 0.425
    // and 20.5 desired blocks.
    const double ramp =
        std::clamp(static_cast<double>(m - t.opening_ramp_from) / t.opening_ramp_moves, 0.0, 1.0);
    target = 0.23 + t.opening_target_span * ramp;
    help = lerp(0.55, 0.30, ramp);
    desired =
        t.opening_desired + t.opening_desired_span * ramp + (m >= 12 ? t.opening_late_bonus : 0.0);
  }
  // After the phase numbers, so that it overrides them: no clean-up goal, at least 22 desired
  // blocks and little help.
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
  // Starts from a fresh record, so that flags of an earlier decision such as strong_aid or
  // challenge_probe do not carry over.
  rhythm = RhythmIntent{};
  rhythm.rhythm_phase = phase;
  rhythm.desired_occupied = desired;
  rhythm.rebuilding = rebuilding;
  intent = info;  // the steps below read the progress of the deal
  info = _assist_intent(info, m, beginning);
  intent = info;
  return _fine_intent(info, m);
}

// Opens, continues or ends a window of strong help. An overdue clean-up goes before earned relief,
// and both go before the chance opening. Each way in pushes the cooldown forward, which keeps
// windows apart.
DealIntent RhythmDealer::_assist_intent(DealIntent info, int moves, bool beginning) {
  const int m = moves;
  const int occ = features.occupied;
  const bool relief = rhythm.rhythm_phase == "relief";
  const bool rebuilding = rhythm.rebuilding;
  int left = state.rhythm_assist_left;
  const int cooldown = state.rhythm_assist_after;
  // A window lives only inside relief; a phase change or a rebuild ends it early.
  if (!relief || rebuilding) left = 0;

  const bool earned = m <= state.earned_relief_until && m >= cooldown && !rebuilding && occ >= 18;
  const bool priority =
      left == 0 && relief && !rebuilding && m >= cooldown && _cleanup_is_overdue(m);

  if (priority) {
    left = 3;
    state.rhythm_cleanup_priority_until = m + 6;
    state.rhythm_last_strong_aid = m;
    state.rhythm_assist_after = m + static_cast<int>(rng->randi_range(39, 60));
    // Keeps relief going for two more deals, since the window needs three and would be cut off by
    // a phase change.
    state.rhythm_left = std::max(2, state.rhythm_left);
  } else if (earned) {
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
    rhythm.cleanup_priority.reset();
    // The next deal finds one assist deal and one relief deal left, so it runs as the final stage
    // of a window. The early return keeps the stage table below from overwriting the stronger
    // values set here.
    state.rhythm_assist_left = 1;
    state.rhythm_phase = "relief";
    state.rhythm_left = 1;
    return info;
  }

  if (left == 0 && beginning && relief && !rebuilding && m >= cooldown && m >= 30 && occ > 0) {
    const bool credited = state.success_credit >= 4.0;
    const bool long_wait = m - state.last_clear >= 60;
    // Enough credit after a long wait opens the window without a draw; otherwise credit raises the
    // chance from 0.20 to 0.42. Opening costs 2.5, so a credit of 4.0 drops to 1.5 and no longer
    // counts as enough.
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
  rhythm.cleanup_priority = left > 0 && m <= state.rhythm_cleanup_priority_until;
  if (left > 0) {
    // left 3, 2, 1 becomes stage 0, 1, 2: each deal of the window helps more and aims at an
    // emptier board.
    const int stage = std::clamp(3 - left, 0, 2);
    static constexpr double HELP[] = {0.51, 0.67, 0.84};
    static constexpr double EASING[] = {0.04, 0.08, 0.13};
    static constexpr double DESIRED[] = {24.0, 18.0, 11.0};
    info.goal = occ > 0;
    info.help = HELP[stage];
    info.target = std::max(0.12, info.target - EASING[stage]);
    rhythm.desired_occupied = DESIRED[stage] + 4.0 * info.progress;
  }
  state.rhythm_assist_left = std::max(0, left - 1);
  return info;
}

// Boards under 26 blocks are not overdue. From 36 blocks on the wait shrinks from 60 moves to 45.
bool RhythmDealer::_cleanup_is_overdue(int moves) const {
  const int occ = features.occupied;
  if (occ < 26) return false;
  const int wait = occ >= 36 ? 45 : 60;
  return moves - state.last_clear >= wait && !promise_for(state, initial_mask);
}

DealIntent RhythmDealer::_fine_intent(DealIntent info, int moves) {
  const int m = moves;
  const int occ = features.occupied;
  const dealing::BoardTopologyMetrics& topo = features.topology;
  // 42 blocks, one isolated hole, two empty regions and mobility 0.8 give 0.225 + 0.12 + 0.06 +
  // 0.05 = 0.455.
  const double strain = std::clamp(
      std::max(0, occ - 28) / 28.0 * 0.45 + topo.isolated_holes * 0.12 +
          std::max(0, topo.empty_components - 1) * 0.06 + (1.0 - features.mobility) * 0.25,
      0.0, 1.0);

  double repetition = 0.0;
  const std::size_t size = state.history.size();
  const std::size_t from = size > 9 ? size - 9 : 0;
  // Needs at least six of the last nine entries. Five compact or bar pieces still count as no
  // repetition, seven give 0.5 and nine give 1.
  if (size - from >= 6) {
    int count = 0;
    for (std::size_t i = from; i < size; ++i) {
      const int family = state.history[i];
      if (family < 0 || family >= catalog_size()) continue;
      if (spec(family).compact || spec(family).bar) ++count;
    }
    repetition = std::clamp((count - 5) / 4.0, 0.0, 1.0);
  }

  const bool guarded = promise_for(state, initial_mask);
  const std::string& phase = rhythm.rhythm_phase;
  const bool eligible = m >= 36 && (phase == "build" || phase == "test") && !rhythm.strong_aid &&
                        !rhythm.rebuilding && !guarded && m >= state.rhythm_probe_after;
  bool probe = false;
  if (eligible) {
    // A test at progress, strain and repetition of 0.5 each gives 0.23 + 0.07 + 0.13 + 0.08 =
    // 0.51.
    const double chance =
        (phase == "test" ? 0.23 : 0.08) + 0.14 * info.progress + 0.26 * strain + 0.16 * repetition;
    probe = rng->randf() < chance;
    if (probe) state.rhythm_probe_after = m + static_cast<int>(rng->randi_range(9, 15));
  }
  rhythm.challenge_probe = probe;
  rhythm.board_strain = strain;
  rhythm.repetition = repetition;
  if (probe) {
    info.target = std::min(0.94, info.target + 0.035 + 0.02 * strain);
    rhythm.desired_occupied += 1.5;
  }
  rhythm.easy_opening = m < EASY_OPENING_MOVES && difficulty_override < 0.0;
  // Comes last, so it replaces the phase, assist and probe adjustments of the target. A negative
  // value means no override; 0.0 is a valid one.
  if (difficulty_override >= 0.0) info.target = difficulty_override;
  return info;
}

double RhythmDealer::family_weight(int family, int free) {
  double weight = StackDealer::family_weight(family, free);
  const ShapeSpec& s = spec(family);
  if (rhythm.rhythm_phase == "test") {
    // The first match wins, so a piece gets a single test factor even if it fits several branches.
    if (s.cells == 9) {
      weight *= 1.35;
    } else if (s.cells == 6) {
      weight *= 1.15;
    } else if (s.bar) {
      weight *= 1.55;
    } else if (s.cells <= 2) {
      weight *= 0.55;
    }
  }
  // Dominoes fill an open board with crumbs: damp them until the board is crowded.
  if (s.cells == 2 && !previous_generator) {
    // The factor rises from 0.30 at 26 free or more to 0.90 at 10 or fewer; 18 gives 0.60. In a
    // test phase it multiplies with the 0.55 above, to 0.33.
    weight *= lerp(0.30, 0.90, std::clamp((26 - free) / 16.0, 0.0, 1.0));
  }
  if (angular(family) && game->director_moves() >= 30) {
    // At progress 0.4 the factor is 1.3, and 4.1 during a challenge probe.
    weight *= 1.0 + 0.75 * intent.progress + (rhythm.challenge_probe ? 2.8 : 0.0);
  }
  return weight;
}

bool RhythmDealer::acceptable(const TrioPlan& plan) {
  // A promised tail is judged on its witness alone, so a promise is never broken.
  if (promised(plan)) return game->_verify_trio_solution(initial_mask, plan.shapes, plan.solution);
  return StackDealer::acceptable(plan);
}

// Both parts are needed: a fresh plan with a staged or assist route, or a continuation of another
// kind, goes through the normal acceptance.
bool RhythmDealer::promised(const TrioPlan& plan) {
  return plan.continuation && has_rhythm_route(plan);
}

bool RhythmDealer::has_rhythm_route(const TrioPlan& plan) {
  return plan.route &&
         (plan.route->kind == "staged_cleanup" || plan.route->kind == "assist_cleanup");
}

}  // namespace dealers
