// Unlock plans of the rhythm dealer: the stacking dealer's search, ramped towards two-step
// plans as the round goes on, and the evidence of whether the trio poses a real choice.

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "dealers/rhythm_dealer.hpp"
#include "dealers/safety_profiler.hpp"

namespace dealers {

// Finds an unlock plan for a board and judges whether its trio leaves the player a real choice.
// unlock_plan runs the search and hands the described plan to decision_evidence, which profiles
// sampled first moves, replays them on the same board and condenses them into counts, a spread of
// trap rates and a verdict. The verdict may strip the plan of its unlock fields. Results are
// cached per board, and decisions are kept under the plan key, where _fine_score looks them up.
UnlockDecision RhythmDealer::decision_evidence(BoardMask mask, const TrioPlan& plan, int target) {
  PuzzleSafetyProfiler profiler(*this);
  const HumanProfile profile = profiler.profile(mask, plan);
  sequence_evaluations += profiler.probes;
  counts.profiles += 1;
  counts.max_profile_probes = std::max(counts.max_profile_probes, profiler.probes);

  UnlockDecision d;
  std::unordered_set<BoardMask> boards;
  double lowest = std::numeric_limits<double>::infinity();
  double highest = -std::numeric_limits<double>::infinity();
  for (const FirstMoveDetail& move : profile.first_moves) {
    if (move.id < 0 || move.id >= catalog_size()) continue;
    const board::ShapeData& data = shape_data[static_cast<std::size_t>(move.id)];
    if (!board::sim_can_place(mask, data, move.origin)) continue;
    const BoardMask after = board::sim_place_and_clear(mask, data, move.origin).board;
    boards.insert(after);
    if (target >= 0 && target < catalog_size() && fits(after, target)) {
      d.opens_immediately += 1;
    } else {
      d.needs_more_setup += 1;
    }
    // Status 0 means the sampling settled nothing, so that move's trap rate must not widen the
    // spread.
    if (move.status != 0) {
      lowest = std::min(lowest, move.conditional_trap_rate);
      highest = std::max(highest, move.conditional_trap_rate);
    }
  }
  d.plausible_first_moves = profile.plausible_first_move_count;
  d.safe_first_moves = profile.known_safe_first_moves;
  d.different_boards = static_cast<int>(boards.size());
  // With no known move the limits are still infinite and crossed, which gives -1; a single known
  // move gives 0.
  d.risk_spread = highest >= lowest ? highest - lowest : -1.0;
  d.coverage = profile.profile_coverage;
  const bool alternatives =
      d.plausible_first_moves >= 3 && d.different_boards >= 3 && d.safe_first_moves >= 2;
  // Trap rates of 0.05 and 0.25 pass the second test with a spread of 0.20; 0.20 and 0.30 fail it.
  const bool consequence = (d.opens_immediately > 0 && d.needs_more_setup > 0) ||
                           (highest >= 0.15 && highest - lowest >= 0.15);
  d.meaningful = alternatives && consequence && d.coverage >= 0.6;
  return d;
}

std::optional<RawTrio> RhythmDealer::unlock_plan(BoardMask mask) {
  // A cached empty result also returns here, before the random draw below, so a repeated board
  // does not advance the generator.
  if (auto hit = unlock_cache.find(mask); hit != unlock_cache.end()) return hit->second;
  const int m = game->director_moves();
  // The ramp is 0 up to move 30 and 1 from move 210. At move 120 it is 0.5, a chance of 0.325 for
  // two-step plans.
  const double ramp = std::clamp((m - 30) / 180.0, 0.0, 1.0);
  const bool prefer_two_steps = rng->randf() < 0.65 * ramp;
  std::optional<RawTrio> raw = find_unlock_plan(mask, prefer_two_steps);
  if (raw && raw->unlock_target) {
    const TrioPlan plan = describe(mask, *raw);
    const UnlockDecision decision = decision_evidence(mask, plan, *raw->unlock_target);
    // Stored before the fields are reset below, so the evidence remains even for a trio that loses
    // its unlock target.
    unlock_decisions[plan_key(raw->ids, raw->solution)] = decision;
    mark(*raw, "unlock_decision", to_json(decision));
    // A trio without a real choice stays a candidate but no longer counts as an unlock plan,
    // unless the room opens only after its second piece.
    if (!decision.meaningful && raw->unlock_after.value_or(0) != 2) {
      raw->unlock_target.reset();
      raw->unlock_after.reset();
      mark(*raw, "automatic_unlock", true);
    }
  }
  unlock_cache[mask] = raw;
  return raw;
}

}  // namespace dealers
