// The random-board properties for the puzzle and stacking dealers: every plan replays on its
// board, a deal repeats exactly from the same inputs and generator state, no count budget is
// exceeded, every board with a legal move gets a trio, and every profile keeps its probe
// budget. The case count comes from PLINVOR_DEALER_PROPERTY_CASES (the slow ctest runs the
// full count).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>

#include "dealer_test_source.hpp"
#include "dealers/deal_records_json.hpp"
#include "dealers/safety_profiler.hpp"
#include "dealers/stack_dealer.hpp"
#include "property_cases.hpp"

namespace {

using dealers::NaturalDealer;
using dealers_test::DealCase;
using dealers_test::Outcome;
using dealers_test::TestSource;

// Draws random boards with random dealer memories, deals each one twice and checks the pair of
// outcomes, the trap rates and the work counts against the dealers' limits. check_random_deals
// keeps one generator for the whole run and random_case draws from it, so a case depends on the
// draws before it: an extra draw here shifts the cases that follow. Both dealers go through the
// same templates, each with its own seed.
DealCase random_case(engine::Rng& rng) {
  DealCase c = dealers_test::random_board(rng, 160, 12, false);
  // About three cases in ten keep the memory that random_board gave them; the others get the
  // fields below.
  if (rng.randf() < 0.3) return c;
  static const char* kPhases[] = {"opening", "build", "challenge", "breather", "recovery"};
  dealing::NaturalState& m = c.memory;
  m.created = true;
  m.phase = kPhases[rng.randi_range(0, 4)];
  m.left = static_cast<int>(rng.randi_range(-1, 4));
  m.variation = rng.randf_range(0.88, 1.12);
  m.goal_left = static_cast<int>(rng.randi_range(0, 3));
  m.last_clear = std::max(0, c.moves - static_cast<int>(rng.randi_range(0, 80)));
  // Not clamped as last_clear is, so it can go below zero: 5 moves less a draw of 20 gives -15.
  m.last_unlock_offer = c.moves - static_cast<int>(rng.randi_range(0, 20));
  m.previous_square_windows = static_cast<int>(rng.randi_range(-1, 3));
  const int history = static_cast<int>(rng.randi_range(0, 12));
  static const int kFamilies[] = {0, 3, 5, 7, 8, 9, 10, 11, 12, 16, 18, 22, 28};
  // randi_range includes both bounds, so 12 picks the last of the 13 families; a longer list needs
  // a higher bound.
  for (int i = 0; i < history; ++i) m.history.push_back(kFamilies[rng.randi_range(0, 12)]);
  if (rng.randf() < 0.2) m.combo_finisher = dealers_test::random_owed_finisher(rng, c.mask);
  return c;
}

struct StackOutcome : Outcome {
  int combo_nodes = 0;
};

template <class D>
StackOutcome deal(const DealCase& c) {
  D dealer;
  StackOutcome out;
  // Assigns the base part only, so combo_nodes keeps its 0 until the dealer's figure is read.
  static_cast<Outcome&>(out) = dealers_test::deal(c, dealer);
  // Discarded at compile time for other dealers, which then need no such member and report 0
  // nodes.
  if constexpr (std::is_same_v<D, dealers::StackDealer>)
    out.combo_nodes = dealer.combo_search_nodes;
  return out;
}

template <class D>
void check_random_deals(std::uint64_t seed) {
  engine::Rng rng;
  rng.seed(seed);
  const int cases = dealers_test::case_count(500);
  TestSource checker;
  for (int i = 0; i < cases; ++i) {
    const DealCase c = random_case(rng);
    const StackOutcome first = deal<D>(c);
    const StackOutcome second = deal<D>(c);
    SCOPED_TRACE("case " + std::to_string(i) + " mask " + board::mask_to_text(c.mask));

    // A fatal failure inside the helper only leaves the helper; the macro ends this loop as well.
    ASSERT_NO_FATAL_FAILURE(
        dealers_test::check_repeatable_and_verified(c, first, second, true, checker));
    if (first.result.plan) {
      const dealers::TrioPlan& plan = *first.result.plan;
      EXPECT_TRUE(first.result.report.extra.contains("evaluated_sequences"));
      ASSERT_TRUE(plan.human_profile.has_value());
      const dealers::HumanProfile& p = *plan.human_profile;
      // The estimate must lie between its bounds; 1e-12 absorbs rounding.
      EXPECT_LE(p.trap_rate_lower, p.estimated_trap_rate + 1e-12);
      EXPECT_LE(p.estimated_trap_rate, p.trap_rate_upper + 1e-12);
    }
    const dealers::BudgetCounts& counts = first.counts;
    // The limits are checked even when the deal gave no plan.
    EXPECT_LE(counts.attempts, NaturalDealer::PUZZLE_ATTEMPTS);
    EXPECT_LE(counts.max_solver_moves, NaturalDealer::VERIFY_NODES);
    EXPECT_LE(counts.cleanup_scans_done, first.scan_limit);
    EXPECT_LE(counts.tiling_nodes, NaturalDealer::TILING_NODE_LIMIT);
    EXPECT_LE(counts.max_profile_probes, dealers::PuzzleSafetyProfiler::PROBE_LIMIT);
    EXPECT_LE(first.combo_nodes, 3 * 6 * 4);
  }
}

TEST(Property, PuzzleDealerRandomBoardsAndMemories) {
  check_random_deals<dealers::PuzzleDealer>(20261230);
}

TEST(Property, StackDealerRandomBoardsAndMemories) {
  check_random_deals<dealers::StackDealer>(20261229);
}

}  // namespace
