// Geometry-rated actions, the acceptance and route limits, the puzzle weight and the
// profiled choice of the puzzle dealer.

#include "dealers/puzzle_dealer.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "dealers/deal_records_json.hpp"
#include "dealers/rating_order.hpp"
#include "dealers/safety_profiler.hpp"
#include "engine/time/clock.hpp"

namespace dealers {

// Rates placements and whole trios by their geometry and draws the trio to deal by weight. actions
// supplies rated placements to the searches, while choose_profiled scores all candidates, draws a
// few finalists, profiles those more deeply and draws again among them. Profiles, scores and marks
// are kept in maps under the key built here from ids and origins, and annotate later copies them
// into the plan. configure must run before each new board, because that key does not contain the
// board.
PlanKey plan_key(const std::array<int, TRIO_SIZE>& ids,
                 const std::array<board::Origin, TRIO_SIZE>& solution) {
  PlanKey key{};
  for (int i = 0; i < TRIO_SIZE; ++i) {
    key[static_cast<std::size_t>(3 * i)] = ids[static_cast<std::size_t>(i)];
    key[static_cast<std::size_t>(3 * i + 1)] = solution[static_cast<std::size_t>(i)].x;
    key[static_cast<std::size_t>(3 * i + 2)] = solution[static_cast<std::size_t>(i)].y;
  }
  return key;
}

void PuzzleDealer::configure(dealing::DealerSource& source, const dealing::NaturalState& memory) {
  NaturalDealer::configure(source, memory);
  geometry = dealing::PuzzleGeometry{};
  geometry.configure(popcounts, line_masks);
  // profiles and scores depend on the initial board but are keyed by the trio alone, so entries
  // from an earlier board would be taken for current ones.
  action_cache.clear();
  profiles.clear();
  scores.clear();
  marks.clear();
  simulation_ns = 0;
  simulations = 0;
  scoring_started = 0;
  sequence_evaluations = 0;
  // Worker-side dealers read the worker's flags directly.
  robustness_flag_ = source.flags().value("robustness");
  started = static_cast<std::int64_t>(engine::ticks_usec());
}

DealResult PuzzleDealer::generate(BoardMask mask, int moves, int combo) {
  DealResult result = NaturalDealer::generate(mask, moves, combo);
  // Only a planned result gets the counters; others pass through as the base returned them.
  if (result.report.kind == ReportKind::Planned) {
    const engine::Json counters = report_extra();
    for (auto entry = counters.begin(); entry != counters.end(); ++entry) {
      result.report.extra[entry.key()] = entry.value();
    }
    if (result.plan && result.plan->extra.contains("human_profile")) {
      result.report.extra["human_profile"] = result.plan->extra["human_profile"];
    }
  }
  return result;
}

board::SimPlacement PuzzleDealer::simulate(BoardMask mask, BoardMask placement) {
  // One call in SIMULATION_SAMPLE_EVERY is timed and its time multiplied by that number, so
  // simulation_ns is an estimate. Reading the clock on each call would weigh on this frequently
  // used step.
  if (++simulations % SIMULATION_SAMPLE_EVERY != 0) return NaturalDealer::simulate(mask, placement);
  // Nanoseconds: the engine's microsecond clock is far coarser than one placement.
  const auto begin = std::chrono::steady_clock::now();
  const board::SimPlacement sim = NaturalDealer::simulate(mask, placement);
  const auto spent = std::chrono::steady_clock::now() - begin;
  simulation_ns +=
      SIMULATION_SAMPLE_EVERY * std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count();
  return sim;
}

bool PuzzleDealer::acceptable(const TrioPlan& plan) {
  if (!NaturalDealer::acceptable(plan)) return false;
  // A trio with two or three of the big square is refused even when the base accepts it.
  return std::count(plan.ids.begin(), plan.ids.end(), SQUARE_ID) <= 1;
}

bool PuzzleDealer::cancelled_now() {
  checkpoint();
  return game->cancelled();
}

std::vector<DealerAction> PuzzleDealer::actions(BoardMask mask, const std::vector<int>& ids,
                                                int remaining) {
  // Returns before the cache is touched, so the empty list of a cancelled call is never stored as
  // the answer for this board.
  if (cancelled_now()) return {};
  auto key = std::make_tuple(mask, ids, remaining);
  if (auto hit = action_cache.find(key); hit != action_cache.end()) return hit->second;

  std::vector<DealerAction> out;
  for (std::size_t slot = 0; slot < ids.size(); ++slot) {
    // remaining has one bit per slot: 5, binary 101, leaves slots 0 and 2 to place. Callers with a
    // single id pass 1.
    if ((remaining & (1 << slot)) == 0) continue;
    const int id = ids[slot];
    const board::ShapeData& data = shape_data[static_cast<std::size_t>(id)];
    for (int i = 0; i < data.origin_count; ++i) {
      if ((data.masks[i] & mask) != 0) continue;
      const board::SimPlacement sim = simulate(mask, data.masks[i]);
      const dealing::PlacementFit fit =
          geometry.action(mask, data.masks[i], sim.board, sim.cleared_lines);
      // Fit dominates the rating. Clearing two lines adds 4.4, and leaving the board empty another
      // 4.
      double rating = 12.0 * fit.shape_fit_quality + 3.0 * fit.construction_progress +
                      3.0 * fit.gap_completion + 2.2 * sim.cleared_lines;
      if (sim.board == 0) rating += 4.0;
      out.push_back(
          {id, static_cast<int>(slot), data.origins[i], sim.board, sim.cleared_lines, rating});
    }
  }
  // Callers such as _previous_unlock_plan take the front entry as the one to use, so the order is
  // part of the result.
  sort_by_rating(out);
  // out is copied into the cache because it is also returned; key can be moved, as it is not
  // needed again.
  action_cache.emplace(std::move(key), out);
  return out;
}

std::optional<CleanupRoute> PuzzleDealer::cleanup_route(BoardMask mask) {
  if (occupied_count(mask) > CLEANUP_MAX_OCCUPIED) return std::nullopt;
  return NaturalDealer::cleanup_route(mask);
}

dealing::PuzzleProfile PuzzleDealer::hand(BoardMask mask, const TrioPlan& plan, bool full) {
  return geometry.hand(mask, plan.ids, plan.solution, shape_data, state.construction_history, full);
}

const dealing::PuzzleProfile& PuzzleDealer::puzzle_profile(const TrioPlan& plan) {
  const PlanKey key = plan_key(plan.ids, plan.solution);
  auto it = profiles.find(key);
  // Built without the full evaluation, since each candidate needs one. profile_finalists later
  // replaces the finalists' entries with full ones, and this lookup then returns those.
  if (it == profiles.end()) it = profiles.emplace(key, hand(initial_mask, plan, false)).first;
  return it->second;
}

double PuzzleDealer::candidate_weight(const TrioPlan& plan) {
  const dealing::PuzzleProfile profile = puzzle_profile(plan);
  double score = 3.6 * profile.shape_fit_quality + 1.8 * profile.witness_fit_quality +
                 1.5 * profile.set_synergy + 0.8 * profile.gap_completion +
                 1.2 * profile.construction_progress + 0.55 * profile.future_fit_quality +
                 0.65 * profile.construction_continuity - 1.35 * profile.forced_parking_rate;
  score += 0.12 * plan.diversity;
  // Lines beyond the fourth add nothing, so this term ends at 1.68.
  score += 0.42 * std::min(plan.lines, 4);
  score += 0.65 * std::min(profile.prepared_clear_lines, 3);
  // Only an increase in holes or small regions over the starting board costs points; removing some
  // earns none here.
  score -= 0.45 * std::max(0, plan.end.topology.isolated_holes - features.topology.isolated_holes);
  score -= 0.07 * std::max(0, plan.end.topology.small_regions - features.topology.small_regions);
  if (plan.all_clear) score += 1.25;
  if (plan.route && intent.goal) score += 1.3;
  if (plan.continuation) score += 1.1;
  const double distance = (plan.difficulty - intent.target) / 0.34;
  // The penalty grows with the square of the distance: a difficulty 0.34 off the target costs
  // 0.28, one 0.68 off costs 1.12.
  score -= 0.28 * distance * distance;
  if (game->director_moves() < 30 && plan.forced > 0) score -= 0.65;
  if (plan.human_profile && robustness_flag_) {
    // Applies only once a profile exists, so finalists can score lower in the second round than in
    // the first. A trap rate of 0.5 with full coverage and help 0.9 costs 0.5 * 1.505, about 0.75.
    score -= plan.human_profile->estimated_trap_rate * plan.human_profile->profile_coverage *
             (1.1 + 0.45 * intent.help);
  }
  if (features.occupied <= 12 && plan.cells <= 9) score -= 0.8;
  // A second scoring overwrites the first, so annotate reports the latest score.
  scores[plan_key(plan.ids, plan.solution)] = score;
  // One point of score multiplies the weight by about 2.46. The clamp keeps weights finite and
  // above zero, so even a poor plan can be drawn.
  return std::exp(std::clamp(0.9 * score, -8.0, 8.0));
}

std::size_t PuzzleDealer::weighted_pick(const std::vector<double>& weights) {
  double total = 0.0;
  for (double w : weights) total += w;
  double ticket = rng->randf() * total;
  for (std::size_t k = 0; k < weights.size(); ++k) {
    // With weights 1 and 3 and a real of 0.5 the ticket is 2; it falls to 1, then to -2, and index
    // 1 is returned.
    ticket -= weights[k];
    if (ticket <= 0.0) return k;
  }
  // Catches a ticket left above zero by rounding. The list must not be empty, or size() - 1 would
  // wrap around.
  return weights.size() - 1;
}

std::size_t PuzzleDealer::choose_profiled(std::vector<TrioPlan>& candidates) {
  if (candidates.empty() || cancelled_now()) return 0;
  // Marks the end of candidate generation; report_extra splits the time at this point.
  scoring_started = static_cast<std::int64_t>(engine::ticks_usec());

  std::vector<std::size_t> pool(candidates.size());
  std::vector<double> weight(candidates.size());
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    pool[i] = i;
    weight[i] = candidate_weight(candidates[i]);
  }
  std::vector<std::size_t> finalists;
  for (int draw = 0; draw < 2 && !pool.empty(); ++draw) {
    std::vector<double> pool_weights;
    for (std::size_t index : pool) pool_weights.push_back(weight[index]);
    const std::size_t picked = weighted_pick(pool_weights);
    // picked is a position in the shrinking pool, so it has to be translated to a candidate index
    // before the entry is erased. Erasing it makes the second draw pick a different plan.
    finalists.push_back(pool[picked]);
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(picked));
  }
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (!candidates[i].continuation) continue;
    if (std::find(finalists.begin(), finalists.end(), i) != finalists.end()) continue;
    // The first continuation not yet drawn gets a place as well, so there are at most three
    // finalists.
    finalists.push_back(i);
    break;
  }

  profile_finalists(candidates, finalists);
  // Needs the profiles from the call above, since it reads human_profile without a test. The
  // early-game limit of 0.12 comes first and also holds in a challenge phase before move 30.
  keep_robust_finalists(candidates, finalists,
                        game->director_moves() < 30   ? 0.12
                        : intent.phase == "challenge" ? 0.42
                                                      : 0.28);

  const std::size_t chosen = pick_weighted_finalist(candidates, finalists);
  for (TrioPlan& plan : candidates) annotate(plan);
  return chosen;
}

void PuzzleDealer::profile_finalists(std::vector<TrioPlan>& candidates,
                                     const std::vector<std::size_t>& finalists) {
  for (std::size_t index : finalists) {
    TrioPlan& plan = candidates[index];
    // Replaces the cheap cached profile with the full one, which the next candidate_weight call
    // picks up.
    profiles[plan_key(plan.ids, plan.solution)] = hand(initial_mask, plan, true);
    PuzzleSafetyProfiler profiler(*this);
    plan.human_profile = profiler.profile(initial_mask, plan);
    sequence_evaluations += profiler.probes;
    counts.profiles += 1;
    counts.max_profile_probes = std::max(counts.max_profile_probes, profiler.probes);
  }
}

void PuzzleDealer::keep_robust_finalists(const std::vector<TrioPlan>& candidates,
                                         std::vector<std::size_t>& finalists, double limit) const {
  if (!robustness_flag_) return;
  std::vector<std::size_t> kept;
  for (std::size_t index : finalists) {
    const HumanProfile& p = *candidates[index].human_profile;
    // A trap rate is held against a plan only when coverage reaches 0.8: with coverage 0.6 and a
    // rate of 0.5 the plan stays.
    if (p.profile_coverage < 0.8 || p.estimated_trap_rate <= limit) kept.push_back(index);
  }
  // If no finalist passes, the list stays as it was, so the draw that follows still has something
  // to choose from.
  if (!kept.empty()) finalists = kept;
}

std::size_t PuzzleDealer::pick_weighted_finalist(const std::vector<TrioPlan>& candidates,
                                                 const std::vector<std::size_t>& finalists) {
  std::vector<double> weights;
  for (std::size_t index : finalists) weights.push_back(candidate_weight(candidates[index]));
  // The draw gives a position in finalists, which is mapped back to a candidate index here.
  return finalists[weighted_pick(weights)];
}

void PuzzleDealer::mark(const RawTrio& raw, const char* key, engine::Json value) {
  engine::Json& record = marks[plan_key(raw.ids, raw.solution)];
  // A key seen for the first time yields a null value, which becomes an object here; later marks
  // for the same trio add to it.
  if (!record.is_object()) record = engine::Json::object();
  record[key] = std::move(value);
}

void PuzzleDealer::annotate(TrioPlan& plan) {
  const PlanKey key = plan_key(plan.ids, plan.solution);
  if (auto it = marks.find(key); it != marks.end()) {
    for (auto entry = it->second.begin(); entry != it->second.end(); ++entry) {
      plan.extra[entry.key()] = entry.value();
    }
  }
  if (auto it = profiles.find(key); it != profiles.end()) {
    plan.extra["puzzle_profile"] = dealing::to_json(it->second);
  }
  if (auto it = scores.find(key); it != scores.end()) plan.extra["puzzle_score"] = it->second;
  // Only the schema 2 profile is exported, so a plan carrying the basic profile gets no such
  // entry.
  if (plan.human_profile && plan.human_profile->schema == 2) {
    plan.extra["human_profile"] = safety_profile_json(*plan.human_profile);
  }
}

double PuzzleDealer::simulation_ms() const {
  const double elapsed_ms =
      static_cast<double>(static_cast<std::int64_t>(engine::ticks_usec()) - started) / 1000.0;
  // The scaled samples can add up to more than the time that really passed, so the time since
  // configure is the upper bound.
  return std::min(static_cast<double>(simulation_ns) / 1e6, std::max(elapsed_ms, 0.0));
}

DealerMeasures PuzzleDealer::measures() const {
  DealerMeasures m;
  m.configured_us = static_cast<std::uint64_t>(started);
  m.scoring_started_us = static_cast<std::uint64_t>(scoring_started);
  m.simulation_ms = simulation_ms();
  m.evaluated_sequences = sequence_evaluations;
  m.geometry_cache_hits = geometry.cache_hits;
  return m;
}

engine::Json PuzzleDealer::report_extra() const {
  const std::int64_t now = static_cast<std::int64_t>(engine::ticks_usec());
  // A scoring_started of 0 means choose_profiled did not get as far as scoring. All the time until
  // now then counts as generation, and the scoring time is reported as 0.
  const std::int64_t generation_end = scoring_started > 0 ? scoring_started : now;
  engine::Json out = engine::Json::object();
  out["simulation_ms"] = simulation_ms();
  out["candidate_generation_ms"] = static_cast<double>(generation_end - started) / 1000.0;
  out["candidate_scoring_ms"] =
      scoring_started > 0 ? static_cast<double>(now - scoring_started) / 1000.0 : 0.0;
  out["evaluated_sequences"] = sequence_evaluations;
  out["geometry_cache_hits"] = geometry.cache_hits;
  return out;
}

}  // namespace dealers
