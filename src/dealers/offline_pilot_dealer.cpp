// The pilot's deal: weighted draws from the observed trays, the first placeable one dealt as
// drawn, the inherited loop after eight misses.

#include "dealers/offline_pilot_dealer.hpp"

#include <algorithm>
#include <bit>
#include <set>
#include <vector>

#include "dealers/offline_set_profile.hpp"

namespace dealers {

// Deals a tray by sampling: each draw must pass the catalog check, solve, describe and verified,
// and the first that does becomes the result. generate reduces the board to three figures, its
// occupied cells, square_space and one_hole_line, and weighs a local profile with them once before
// the first draw. analyze has to run before that, because the profile reads features.occupied.
// Only when the attempts run out does control pass to the inherited generate.
int OfflinePilotDealer::square_space(BoardMask mask) const {
  const board::ShapeData& square = shape_data[static_cast<std::size_t>(SQUARE_ID)];
  std::vector<BoardMask> free;
  for (int i = 0; i < square.origin_count; ++i) {
    const BoardMask placement = square.masks[i];
    if ((placement & mask) != 0) continue;
    // One disjoint pair settles the answer, so the scan stops there. A free strip 3 by 6 holds two
    // separate squares and gives 2; in a 3 by 5 strip the three placements all share the middle
    // column, which gives 1.
    for (BoardMask earlier : free) {
      if ((earlier & placement) == 0) return 2;
    }
    free.push_back(placement);
  }
  return free.empty() ? 0 : 1;
}

bool OfflinePilotDealer::one_hole_line(BoardMask mask) const {
  // A line has eight cells, so 7 blocks leave one hole, while a full line counts 8 and does not
  // match.
  return std::any_of(line_masks.begin(), line_masks.end(),
                     [mask](BoardMask line) { return std::popcount(mask & line) == 7; });
}

DealResult OfflinePilotDealer::generate(BoardMask mask, int moves, int combo) {
  initial_mask = mask;
  initial_options.assign(shape_data.size(), -1);
  features = analyze(mask);

  OfflineSetProfile profile;
  profile.configure(features.occupied, square_space(mask), one_hole_line(mask) ? 1 : 0,
                    catalog_size());

  std::set<std::array<int, TRIO_SIZE>> drawn;
  const int examined_before = examined;
  for (int attempt = 1; attempt <= CANDIDATE_LIMIT; ++attempt) {
    checkpoint();
    if (is_cancelled()) return cancelled_result();
    counts.attempts += 1;
    const std::array<int, TRIO_SIZE> ids = profile.draw(*rng);
    // ids arrive sorted, so the same tray drawn in another order is recognised. A repeat still
    // uses up one of the attempts.
    if (!drawn.insert(ids).second) continue;
    // The table names ids of the game's catalog; a narrower catalog cannot deal them.
    const bool dealable = std::all_of(ids.begin(), ids.end(), [this](int id) {
      return id >= 0 && id < catalog_size() && !is_removed(id);
    });
    if (!dealable) continue;
    const std::optional<RawTrio> raw = solve(mask, {ids.begin(), ids.end()});
    if (!raw) continue;
    TrioPlan plan = describe(mask, *raw);
    if (!verified(mask, plan)) continue;

    // Cleared before state is copied into the result, so no route or finisher from an earlier deal
    // travels with this plan.
    state.route.reset();
    state.combo_finisher.reset();
    DealResult result;
    result.report.kind = ReportKind::Planned;
    result.report.phase = "offline-pilot";
    result.report.difficulty_measured = plan.difficulty;
    result.report.forced_order_pieces = plan.forced;
    result.report.all_clear_offered = plan.all_clear;
    result.report.cells = plan.cells;
    result.report.candidates = static_cast<int>(drawn.size());
    result.report.candidate_attempts = attempt;
    // examined keeps counting across calls, hence the difference from its value at the start.
    result.report.solver_nodes = examined - examined_before;
    result.report.proof_valid = true;
    result.report.fallback = false;
    result.state = state;
    result.plan = std::move(plan);
    return result;
  }

  checkpoint();
  if (is_cancelled()) return cancelled_result();
  DealResult result = PreviousRhythmDealer::generate(mask, moves, combo);
  if (!result.report.cancelled()) result.report.extra["offline_pilot_fallback"] = true;
  return result;
}

}  // namespace dealers
