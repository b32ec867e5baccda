// The random-board properties for the rhythm dealer: every plan replays on its board, a deal
// repeats exactly from the same inputs and generator state, no count budget is exceeded, and
// every board with a legal move gets a trio. Memories carry rhythm phases, assist windows,
// answer windows, owed finishers and promised routes of the rhythm kinds. The case count comes
// from PLINVOR_DEALER_PROPERTY_CASES (the slow ctest runs the full count).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "dealer_test_source.hpp"
#include "dealers/deal_records_json.hpp"
#include "dealers/rhythm_dealer.hpp"
#include "dealers/safety_profiler.hpp"
#include "property_cases.hpp"

namespace {

using dealers::NaturalDealer;
using dealers_test::DealCase;
using dealers_test::Outcome;
using dealers_test::TestSource;

DealCase random_case(engine::Rng& rng) {
  DealCase c = dealers_test::random_board(rng, 260, 100, false);
  if (rng.randf() < 0.25) return c;
  static const char* kPhases[] = {"opening", "build", "test", "relief"};
  dealing::NaturalState& m = c.memory;
  m.created = true;
  m.rhythm_schema = 1;
  m.variation = rng.randf_range(0.9, 1.1);
  m.rhythm_phase = kPhases[rng.randi_range(0, 3)];
  m.rhythm_left = static_cast<int>(rng.randi_range(-1, 4));
  m.rhythm_combo_drop = rng.randf() < 0.2;
  m.rhythm_rebuild_until = c.moves + static_cast<int>(rng.randi_range(-8, 4));
  m.rhythm_assist_after = c.moves - static_cast<int>(rng.randi_range(-10, 30));
  m.rhythm_assist_left = static_cast<int>(rng.randi_range(0, 2));
  m.rhythm_probe_after = c.moves - static_cast<int>(rng.randi_range(-10, 20));
  if (rng.randf() < 0.2) m.earned_relief_until = c.moves + static_cast<int>(rng.randi_range(0, 4));
  m.success_credit = rng.randf() * 9.0;
  m.last_clear = std::max(0, c.moves - static_cast<int>(rng.randi_range(0, 140)));
  m.last_visible_cleanup = std::max(0, c.moves - static_cast<int>(rng.randi_range(0, 140)));
  m.quick_board_clears = static_cast<int>(rng.randi_range(1, 3));
  m.last_unlock_offer = c.moves - static_cast<int>(rng.randi_range(0, 20));
  m.previous_square_windows = static_cast<int>(rng.randi_range(-1, 3));
  if (rng.randf() < 0.3) {
    m.rhythm_answer_window = dealing::AnswerWindow{{0, 3}, static_cast<int>(rng.randi_range(0, 3))};
  }
  const int history = static_cast<int>(rng.randi_range(0, 12));
  static const int kFamilies[] = {0, 3, 5, 7, 8, 9, 10, 11, 12, 16, 18, 22, 28};
  for (int i = 0; i < history; ++i) m.history.push_back(kFamilies[rng.randi_range(0, 12)]);
  if (rng.randf() < 0.15) {
    // A promise of a rhythm kind, often for this very board; its steps may no longer fit.
    dealing::RoutePromise promise;
    promise.expected = rng.randf() < 0.7 ? c.mask : c.mask ^ 1;
    const int steps = static_cast<int>(rng.randi_range(1, 3));
    for (int i = 0; i < steps; ++i) {
      promise.ids.push_back(rng.randf() < 0.5 ? 0 : 16);
      promise.solution.push_back(
          {static_cast<int>(rng.randi_range(0, 6)), static_cast<int>(rng.randi_range(0, 7))});
    }
    promise.kind = rng.randf() < 0.5 ? "staged_cleanup" : "assist_cleanup";
    m.route = promise;
  }
  if (rng.randf() < 0.2) m.combo_finisher = dealers_test::random_owed_finisher(rng, c.mask);
  return c;
}

struct RhythmOutcome : Outcome {
  int cover_minimum = 0;
  std::size_t forbidden = 0;
};

RhythmOutcome deal(const DealCase& c) {
  dealers::RhythmDealer dealer;
  RhythmOutcome out;
  static_cast<Outcome&>(out) = dealers_test::deal(c, dealer);
  out.cover_minimum = dealer.cover_minimum;
  out.forbidden = dealer.cover_forbidden.size();
  return out;
}

TEST(Property, RhythmDealerRandomBoardsAndMemories) {
  engine::Rng rng;
  rng.seed(20261215);
  const int cases = dealers_test::case_count(300);
  TestSource checker;
  for (int i = 0; i < cases; ++i) {
    const DealCase c = random_case(rng);
    const RhythmOutcome first = deal(c);
    const RhythmOutcome second = deal(c);
    SCOPED_TRACE("case " + std::to_string(i) + " mask " + board::mask_to_text(c.mask));

    ASSERT_NO_FATAL_FAILURE(
        dealers_test::check_repeatable_and_verified(c, first, second, true, checker));
    if (first.result.plan) {
      const dealers::TrioPlan& plan = *first.result.plan;
      EXPECT_TRUE(plan.extra.contains("rhythm_profile"));
      EXPECT_TRUE(first.result.report.extra.contains("rhythm_profile"));
      EXPECT_EQ(first.result.state.rhythm_schema, 1);
      ASSERT_TRUE(plan.human_profile.has_value());
      const dealers::HumanProfile& p = *plan.human_profile;
      EXPECT_LE(p.trap_rate_lower, p.estimated_trap_rate + 1e-12);
      EXPECT_LE(p.estimated_trap_rate, p.trap_rate_upper + 1e-12);
    }
    const dealers::BudgetCounts& counts = first.counts;
    EXPECT_LE(counts.attempts, NaturalDealer::PUZZLE_ATTEMPTS);
    EXPECT_LE(counts.max_solver_moves, NaturalDealer::VERIFY_NODES);
    EXPECT_LE(counts.cleanup_scans_done, first.scan_limit);
    EXPECT_LE(counts.tiling_nodes, NaturalDealer::TILING_NODE_LIMIT);
    EXPECT_LE(counts.max_profile_probes, dealers::PuzzleSafetyProfiler::PROBE_LIMIT);
    // The cover controls never outlive the searches that set them.
    EXPECT_EQ(first.cover_minimum, 0);
    EXPECT_EQ(first.forbidden, 0u);
  }
}

}  // namespace
