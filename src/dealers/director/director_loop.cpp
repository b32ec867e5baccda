// The generation loop: the sources in their fixed order, the filters, the choice, the
// publication with its cooldowns and report, and the shuffled display order.

#include <algorithm>
#include <string>

#include "dealers/director/director.hpp"
#include "dealers/director/director_math.hpp"

namespace director {

namespace {

// Deals one batch of shapes by working down a fixed list: opening script, pending starter, then a
// pool of candidate plans that is filtered, rated and reduced to one. The random draws come from
// one shared generator, so moving or skipping a step changes later results. Plans keep their
// shapes in solution order, and this helper turns them into the display order handed to the
// player. Cooldowns, the last plan and the last report live in shared state and are written when a
// batch is published. An empty batch means that no deal could be made.
std::vector<board::Shape> in_order(const DirectorPlan& plan, std::span<const int> order) {
  std::vector<board::Shape> batch;
  for (int position : order) batch.push_back(plan.shapes[std::size_t(position)]);
  return batch;
}

}  // namespace

std::vector<board::Shape> Director::_legacy_generate_solvable_trio() {
  source_.debug_log("GENERATOR startet");
  const double started = source_.now_ms();
  const BoardMask start = source_.board_mask();
  engine::Rng& rng = source_.generator_rng();
  dealing::DirectorCounters& counters = source_.director_counters();

  _rhythm_begin_batch(start);
  if (std::optional<DirectorPlan> script = _opening_script_offer(start)) {
    return _publish_opening_script(start, *script);
  }
  // An engaged but empty batch is a failed starter and ends the call; only nullopt falls through
  // to the candidate pool.
  if (source_.pending_starter() >= 0) {
    if (std::optional<std::vector<board::Shape>> batch = _generate_starter_trio(start)) {
      return *batch;
    }
  }

  // This call advances the phase and the all-clear cooldown, so it must happen once per deal. The
  // starter path makes its own call only after its last nullopt return, so falling through does
  // not count the deal twice.
  const DirectorFeatures features = _director_begin_batch(start);
  const int difficulty = _generator_difficulty();
  const int moves = counters.moves;
  std::vector<DirectorPlan> candidates;
  // Plans added here are not verified yet; the winner is checked after _refine_candidates.
  const auto add = [&candidates](DirectorPlan plan) {
    if (!plan.empty()) candidates.push_back(std::move(plan));
  };

  // Combo continuation.
  if (source_.combo_level() > 0 && state_.director_combo_hint &&
      state_.director_combo_expected == start) {
    // The stored hint is used only if the board still equals the one it was computed for; on
    // another board its origin could be blocked.
    const RouteStep& hint = *state_.director_combo_hint;
    const ClearOption step{hint.id, {hint.x, hint.y}, 0, 0, 0.0};
    add(_combo_complete_plan(start, std::span<const ClearOption>(&step, 1), difficulty));
  }
  // Build plan or route offer.
  if (state_.rhythm_build) {
    source_.debug_log("GENERATOR Phase: Aufbau");
    add(_rhythm_build_plan(start, difficulty));
  } else if ((state_.cleanup_active && state_.cleanup_strength >= 0.65) ||
             rng.randf() < _rhythm_route_chance()) {
    // A strong clean-up gets here without a random draw, because the condition stops before randf;
    // otherwise the route chance decides.
    source_.debug_log("GENERATOR Phase: Aufraeumroute");
    add(_opening_offer(start, false));
  }
  // Unlock trio; the targets are listed (and shuffled) even when no trio follows.
  if (!state_.cleanup_active && !state_.rhythm_build && !_rhythm_nudge_available() &&
      moves >= state_.unlock_offer_after_move) {
    const std::vector<int> targets = _puzzle_targets(start);
    // Before move 6, or without targets, no number is drawn. The chance grows with the challenge
    // heat: 0.32 at 0, 0.57 at 0.5 and 0.82 at 1.
    if (moves >= 6 && !targets.empty() &&
        rng.randf() < lerp(0.32, 0.82, _director_challenge_heat())) {
      // At most two targets are tried and the first that yields a plan ends the loop, so this
      // source adds one candidate at most.
      for (std::size_t i = 0; i < std::min<std::size_t>(2, targets.size()); ++i) {
        DirectorPlan plan = _construct_unlock_trio(start, targets[i], difficulty);
        if (!plan.empty()) {
          candidates.push_back(std::move(plan));
          break;
        }
      }
    }
  }
  // Square trio.
  if (!state_.cleanup_active && moves - state_.last_square_offer_move >= 3 &&
      rng.randf() < (features.free >= 44 ? 0.82 : 0.42)) {
    add(_construct_square_trio(start, difficulty));
  }

  // Taken after the route sources have run. A clean-up route switches off the all-clear search,
  // the obvious fit and the ordinary constructions, so it does not compete with them.
  const bool cleanup_route = std::any_of(candidates.begin(), candidates.end(),
                                         [](const DirectorPlan& p) { return p.cleanup_route; });
  // Counted down before the test below: a cooldown of 3 reads 2, 1 and 0 on the next three deals
  // that get here, so a fit is possible again on the third. Script and starter deals return
  // earlier and do not count.
  if (state_.director_fit_cooldown > 0) --state_.director_fit_cooldown;
  const bool early = _early_assistance();

  // All-clear search.
  bool searched = false;
  const bool clear_window = _seek_clear_window();
  // The cooldown was already lowered for this deal by _director_begin_batch. Early assistance
  // accepts a remaining 1, and an active clean-up ignores the cooldown.
  if (clear_window && !cleanup_route &&
      (state_.cleanup_active || counters.all_clear_cooldown == 0 ||
       (early && counters.all_clear_cooldown <= 1))) {
    searched = true;
    source_.debug_log("GENERATOR Phase: Board-Clear-Suche");
    DirectorPlan plan = _director_search_all_clear(start);
    if (!plan.empty() && _verify_trio_solution(start, plan)) candidates.push_back(std::move(plan));
  }
  // Obvious fit.
  const bool nudge = _rhythm_nudge_available();
  // A nudge bypasses both the cooldown and the random draw; it is recorded on the plan for the
  // report.
  if (!cleanup_route && !state_.rhythm_build &&
      (nudge || (state_.director_fit_cooldown == 0 && rng.randf() < _fit_offer_chance()))) {
    DirectorPlan plan = _construct_fit_trio(start, difficulty);
    if (!plan.empty() && _verify_trio_solution(start, plan)) {
      plan.combo_nudge = nudge;
      candidates.push_back(std::move(plan));
    }
  }
  // Rescue.
  if (state_.director_phase == DirectorPhase::Pressure && _director_challenge_raw() >= 1.3 &&
      std::none_of(candidates.begin(), candidates.end(),
                   [](const DirectorPlan& p) { return p.unlock_target.has_value(); })) {
    // Reached only in a pressure phase at a raw challenge of 1.3 or more, and only while no
    // candidate carries an unlock target.
    source_.debug_log("GENERATOR Phase: Rettung");
    DirectorPlan plan = _construct_rescue_trio(start, difficulty);
    if (!plan.empty() && _verify_trio_solution(start, plan)) candidates.push_back(std::move(plan));
  }
  // Ordinary constructions.
  const int attempts = cleanup_route          ? 0
                       : source_.offer_fast() ? 3
                       : !candidates.empty()  ? 5
                                              : GENERATOR_ATTEMPTS;
  // The count shrinks with what is at hand: none beside a clean-up route, 3 in fast mode, 5 when
  // candidates exist, otherwise the full GENERATOR_ATTEMPTS.
  for (int i = 0; i < attempts; ++i) {
    source_.generator_checkpoint();
    DirectorPlan plan = _construct_trio(start, difficulty);
    if (!plan.empty() && _verify_trio_solution(start, plan) && _rhythm_plan_allowed(start, plan)) {
      candidates.push_back(std::move(plan));
    }
  }
  // The special sources above were added without the rhythm check, so it is applied to the whole
  // pool here. It has to precede the emergency loop, which runs only if the pool is empty.
  std::erase_if(candidates,
                [&](const DirectorPlan& plan) { return !_rhythm_plan_allowed(start, plan); });
  // Emergency constructions.
  for (int i = 0; candidates.empty() && i < EMERGENCY_ATTEMPTS; ++i) {
    // The loop condition tests the pool again each time, so the first accepted plan ends the
    // emergency search.
    source_.generator_checkpoint();
    DirectorPlan plan = _construct_trio(start, difficulty, true);
    if (!plan.empty() && _verify_trio_solution(start, plan) && _rhythm_plan_allowed(start, plan)) {
      candidates.push_back(std::move(plan));
    }
  }
  // Safe prefix.
  if (candidates.empty()) {
    DirectorPlan prefix = _safe_fallback_plan(start);
    DirectorReport report;
    report.phase = phase_name(state_.director_phase);
    if (prefix.empty()) {
      // Dropping the old plan keeps state from describing a batch that is no longer on offer.
      state_.director_last_plan.reset();
      report.form = ReportForm::NoLegalMove;
      report.proof_valid = false;
      state_.director_last_report = report;
      return {};
    }
    // The prefix is dealt in solution order, not shuffled: two pieces get the display order 0, 1.
    // This branch returns before the rhythm and cooldown updates of a normal publication.
    for (int i = 0; i < prefix.size(); ++i) prefix.display_order.push_back(i);
    report.form = ReportForm::FallbackPrefix;
    report.proof_length = prefix.size();
    state_.director_last_plan = prefix;
    state_.director_last_report = report;
    _remember_shapes(prefix.ids);
    return prefix.shapes;
  }
  // Clean-up preference.
  if (state_.cleanup_active &&
      (state_.cleanup_strength >= 0.65 ||
       (!state_.opening_route.empty() && state_.opening_expected_mask == start))) {
    std::vector<DirectorPlan> preferred;
    for (const DirectorPlan& plan : candidates) {
      // Candidates need not carry an all_clear value yet, so the plan is described afresh to find
      // out.
      if (plan.cleanup_route || plan.combo_bridge ||
          _director_describe_plan(start, plan).all_clear.value_or(false)) {
        preferred.push_back(plan);
      }
    }
    // With no preferred plan the full pool stays, so this preference can never empty it.
    if (!preferred.empty()) candidates = std::move(preferred);
  }
  candidates = _combo_guard_candidates(start, std::move(candidates), difficulty);

  source_.debug_log("GENERATOR Phase: Bewertung");
  DirectorPlan choice = _refine_candidates(start, candidates);
  // Last check before publication, needed because some sources added unverified plans. On failure
  // the cooldowns are not restarted and the last plan and report stay as they were.
  if (choice.empty() || !_verify_trio_solution(start, choice)) {
    source_.engine_error("Director: ungueltiger Loesungsplan");
    return {};
  }
  // Publish.
  _rhythm_finish_offer(choice);
  // Early assistance can pick an all-clear while the cooldown is still 1; that count then simply
  // runs on, and a new one starts only from 0.
  if (choice.all_clear.value_or(false) && counters.all_clear_cooldown == 0) {
    counters.all_clear_cooldown = early ? 1 : 3;
  }
  if (choice.targeted_fit) state_.director_fit_cooldown = early ? 1 : 3;
  // The report reads the choice, so it must be built before the choice is moved into state below.
  state_.director_last_report = _full_report(choice, features, difficulty, early, searched,
                                             int(candidates.size()), started);
  choice.display_order = _shuffled_display_order();
  std::vector<board::Shape> batch = in_order(choice, choice.display_order);
  std::vector<int> batch_ids;
  // The ids follow the same permutation as the batch: display order 2, 0, 1 gives ids[2], ids[0],
  // ids[1]. The stored plan itself stays in solution order.
  for (int position : choice.display_order) batch_ids.push_back(choice.ids[std::size_t(position)]);
  state_.director_last_plan = std::move(choice);
  _remember_shapes(batch_ids);
  return batch;
}

// Three results are possible: nullopt lets the caller build an ordinary deal, an empty batch
// reports a plan that failed verification, and a filled batch is published.
std::optional<std::vector<board::Shape>> Director::_generate_starter_trio(BoardMask start_mask) {
  const int index = source_.pending_starter();
  // Cleared before any check, so a starter is tried once even if its index is out of range or its
  // plan is refused.
  source_.clear_pending_starter();
  if (index < 0 || index >= int(board::STARTER_BOARDS.size())) return std::nullopt;
  const board::StarterBoard& starter = board::STARTER_BOARDS[std::size_t(index)];
  DirectorPlan plan = _opening_offer(start_mask, true);
  if (plan.empty()) {
    // The starter's own steps are only the second choice, used when the opening offer is empty,
    // and they pass through _rhythm_varied_starter first.
    DirectorPlan own;
    for (const RouteStep& step : starter.plan) own.add_step(step.id, {step.x, step.y});
    plan = _rhythm_varied_starter(start_mask, own);
  }
  if (plan.empty() || !_rhythm_plan_allowed(start_mask, plan)) return std::nullopt;
  if (!_verify_trio_solution(start_mask, plan)) {
    source_.engine_error("Ungueltiger Starterplan: " + std::to_string(index + 1));
    return std::vector<board::Shape>{};
  }
  _rhythm_finish_offer(plan);
  const DirectorFeatures features = _director_begin_batch(start_mask);
  DirectorPlan described = _director_describe_plan(start_mask, plan);
  described.display_order = _shuffled_display_order();
  DirectorReport report;
  report.form = ReportForm::Starter;
  report.phase = phase_name(features.phase.value_or(state_.director_phase));
  report.starter = starter.id;
  report.starter_name = std::string(starter.name);
  state_.director_last_report = report;
  std::vector<board::Shape> batch = in_order(described, described.display_order);
  state_.director_last_plan = std::move(described);
  return batch;
}

// Combines values from the plan with live director state, so it describes the moment of the call.
// Absent optional values become neutral ones, such as -1 for no unlock target. The combo deadline
// is replayed from the source's current board, which must still be the one the plan starts on.
DirectorReport Director::_full_report(const DirectorPlan& plan, const DirectorFeatures& features,
                                      int difficulty, bool early, bool all_clear_search,
                                      int candidates, double started_ms) {
  DirectorReport r;
  r.form = ReportForm::Full;
  const int deadline = _combo_plan_deadline(source_.board_mask(), plan);
  r.combo_path = deadline > 0 || plan.combo_hint.has_value();
  r.combo_first_clear = deadline;
  r.cleanup_window = state_.cleanup_active;
  r.cleanup_strength = state_.cleanup_strength;
  r.cleanup_sets_left = state_.cleanup_sets_left;
  r.cleanup_credit = state_.cleanup_credit;
  r.unlock_target = plan.unlock_target.value_or(-1);
  r.unlock_after = plan.unlock_after.value_or(0);
  r.rhythm_build = state_.rhythm_build;
  r.rhythm_cleanup = state_.rhythm_cleanup;
  r.combo_nudge = plan.combo_nudge.value_or(false);
  r.route_chance = _rhythm_route_chance();
  r.targeted_fit = plan.targeted_fit;
  r.fit_exact = plan.fit_exact.value_or(false);
  r.fit_score = plan.fit_score.value_or(0.0);
  r.early_help = early;
  r.assist_intensity = _assist_intensity();
  r.phase = phase_name(features.phase.value_or(state_.director_phase));
  r.pressure = state_.director_pressure;
  r.skill = state_.director_skill;
  r.combo = source_.combo_level();
  r.combo_heat = _director_combo_heat();
  r.challenge_heat = _director_challenge_heat();
  r.move_difficulty = _director_move_difficulty();
  r.combo_difficulty = _director_combo_difficulty();
  r.difficulty = difficulty;
  r.free = features.free;
  r.all_clear_search = all_clear_search;
  r.all_clear_offered = plan.all_clear.value_or(false);
  r.forced_order_pieces = plan.forced.value_or(0);
  r.candidates = candidates;
  // Fixed at true because the caller has verified the plan before asking for a report.
  r.proof_valid = true;
  r.decisions = plan.decisions;
  r.room = plan.room;
  r.decision_nodes = plan.decision_nodes.value_or(0);
  r.generation_ms = source_.now_ms() - started_ms;
  return r;
}

// Replays the plan and returns the one-based step of its first line clear, if that comes in time.
// With 2 moves already made without a clear, 2 remain: a clear on step 2 returns 2, one on step 3
// returns 0. Zero also covers a blocked placement and a plan without any clear. The floor of 1
// still lets the first step count after four or more such moves.
int Director::_combo_plan_deadline(BoardMask mask, const DirectorPlan& plan) {
  const int remaining = std::max(1, 4 - source_.moves_without_clear());
  BoardMask board = mask;
  for (std::size_t i = 0; i < plan.shapes.size() && i < plan.solution.size(); ++i) {
    if (!sim_.sim_can_place(board, plan.shapes[i], plan.solution[i])) return 0;
    const board::SimPlacement step = sim_.sim_place_and_clear(board, plan.shapes[i], plan.solution[i]);
    if (step.cleared_lines > 0) return int(i) + 1 <= remaining ? int(i) + 1 : 0;
    board = step.board;
  }
  return 0;
}

}  // namespace director
