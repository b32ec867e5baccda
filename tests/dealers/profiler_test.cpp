// The human choice profiler and the candidate weight.

#include <gtest/gtest.h>

#include <cmath>

#include "dealer_test_source.hpp"
#include "dealers/human_choice_profiler.hpp"

namespace {

using dealers::HumanChoiceProfiler;
using dealers::NaturalDealer;
using dealers_test::board_from_rows;
using dealers_test::created_memory;
using dealers_test::prime;
using dealers_test::TestSource;

// A single 3x3 window whose lines cannot complete: after one square nothing else fits.
const board::BoardMask kOneWindow = board_from_rows({
    "...####.",
    "...####.",
    "...####.",
    "###.###.",
    "#####.#.",
    "#######.",
    "#######.",
    "...#.#..",
});

// Only the ids are filled in. A test that relies on the plan's end position has to set `end`
// itself.
dealers::TrioPlan plan_of(std::array<int, 3> ids) {
  dealers::TrioPlan plan;
  plan.ids = ids;
  return plan;
}

TEST(HumanProfiler, FirstMoveWithNoSecondMoveIsDead) {
  TestSource source;
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  prime(dealer, kOneWindow);
  dealers::TrioPlan plan = plan_of({8, 8, 8});
  plan.end = dealer.analyze(kOneWindow);
  HumanChoiceProfiler profiler;
  profiler.configure(dealer);
  const dealers::HumanProfile profile = profiler.profile(kOneWindow, plan);
  // Without a first move the equality below would hold as 0 == 0 and the loop would check nothing.
  ASSERT_GT(profile.plausible_first_move_count, 0);
  EXPECT_EQ(profile.proven_dead_first_moves, profile.plausible_first_move_count);
  for (const auto& first : profile.first_moves) {
    EXPECT_EQ(first.status, -1);
    EXPECT_DOUBLE_EQ(first.conditional_trap_rate, 1.0);
  }
  EXPECT_DOUBLE_EQ(profile.estimated_trap_rate, 1.0);
  EXPECT_DOUBLE_EQ(profile.direct_first_trap_rate, 1.0);
  // A move proven dead counts as settled, just like one proven playable. Coverage drops only for
  // moves left unknown.
  EXPECT_DOUBLE_EQ(profile.profile_coverage, 1.0);
  // No way on was probed: the plan's own end quality stands in.
  EXPECT_DOUBLE_EQ(profile.median_end_quality, plan.end.topology.order_quality);
  EXPECT_EQ(profile.sampling, "heuristic first/second moves; not a measured human probability");
}

TEST(HumanProfiler, OpenBoardIsSafeEverywhere) {
  TestSource source;
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  prime(dealer, 0);
  HumanChoiceProfiler profiler;
  profiler.configure(dealer);
  const dealers::HumanProfile profile = profiler.profile(0, plan_of({16, 7, 0}));
  // Nine first moves are three for each of the three pieces, and each must be found safe within
  // the bound of 9 * 6 = 54 probes below.
  EXPECT_EQ(profile.plausible_first_move_count, 9);
  EXPECT_EQ(profile.known_safe_first_moves, 9);
  EXPECT_EQ(profile.unknown_first_moves, 0);
  EXPECT_DOUBLE_EQ(profile.estimated_trap_rate, 0.0);
  EXPECT_DOUBLE_EQ(profile.profile_coverage, 1.0);
  EXPECT_LE(profile.probe_nodes, 9 * 6);
  EXPECT_FALSE(profile.budget_exhausted);
  // In slot order on the empty board: the domino has 8 * 7 = 56 places, the shape two wide and two
  // high 7 * 7 = 49, the single cell 64. A 3x3 window has 6 * 6 = 36.
  EXPECT_EQ(profile.legal_placements_per_shape, (std::vector<int>{56, 49, 64}));
  EXPECT_EQ(profile.available_3x3_windows, 36);
}

TEST(HumanProfiler, ExhaustedBudgetLeavesFirstMovesUnknown) {
  TestSource source;
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  prime(dealer, 0);
  HumanChoiceProfiler profiler;
  // The second argument caps the probes. Three probes cannot settle the nine first moves of this
  // hand, so some stay unknown.
  profiler.configure(dealer, 3);
  const dealers::HumanProfile profile = profiler.profile(0, plan_of({16, 7, 0}));
  EXPECT_EQ(profile.probe_nodes, 3);
  EXPECT_TRUE(profile.budget_exhausted);
  EXPECT_GT(profile.unknown_first_moves, 0);
  EXPECT_LT(profile.profile_coverage, 1.0);
  // An unknown move may turn out either way. It keeps the upper bound strictly above the estimate,
  // while the lower bound may coincide with it.
  EXPECT_LE(profile.trap_rate_lower, profile.estimated_trap_rate);
  EXPECT_GT(profile.trap_rate_upper, profile.estimated_trap_rate);
}

TEST(HumanProfiler, PlausibleTakesThreePerSlotOfNine) {
  TestSource source;
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  prime(dealer, 0);
  HumanChoiceProfiler profiler;
  profiler.configure(dealer);
  const std::vector<int> ids{16, 7, 0};
  const auto& options = profiler.actions(0, ids, 7);
  // There are 56 + 49 + 64 = 169 placements to pick from. The share of three per slot keeps one
  // piece with many places from taking all nine.
  const auto picked = profiler.plausible(options, 3, 9);
  ASSERT_EQ(picked.size(), 9u);
  for (int slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(std::count_if(picked.begin(), picked.end(),
                            [slot](const auto& m) { return m.action.slot == slot; }),
              3);
  }
}

// The weight's example plan: on target, three families, nothing else, late in a full round.
struct WeightFixture : ::testing::Test {
  // GoogleTest builds a new fixture for each test, so the changes a test makes to the plan, the
  // intent or the move count never reach the next one. The board has 22 blocks, with its two full
  // rows left in place.
  void SetUp() override {
    source.moves = 40;
    dealer.configure(source, created_memory("build", 20));
    const board::BoardMask busy =
        board_from_rows({"########", "########", "######", "", "", "", "", ""});
    prime(dealer, busy);
    dealer.intent = dealer.pacing(40, 0);
    plan.ids = {3, 7, 16};
    // The difficulty sits exactly on the target and the end position equals the current one, so
    // neither distance from the target nor a changed board affects the starting weight.
    plan.difficulty = dealer.intent.target;
    plan.diversity = 3.0;
    plan.end = dealer.features;
    plan.cells = 10;
  }
  TestSource source;
  NaturalDealer dealer;
  dealers::TrioPlan plan;
};

TEST_F(WeightFixture, ExamplePlanWeighs1Point2) {
  EXPECT_NEAR(dealer.candidate_weight(plan), 1.20, 1e-12);
}

TEST_F(WeightFixture, EarlyPlayCostsAPlanAboveTheTarget) {
  plan.difficulty = dealer.intent.target + 0.2;
  const double late = dealer.candidate_weight(plan);
  source.moves = 10;
  // Only the move count has changed, and the weight reads it from the source at the time of the
  // call. Dividing by the late weight cancels the shared factors and leaves exp(-0.22), about
  // 0.80, for a plan 0.2 above the target.
  EXPECT_NEAR(dealer.candidate_weight(plan) / late, std::exp(-0.22), 1e-12);
}

// Several penalties are piled up at once: far above the target, forced moves, the opening phase, a
// poor end and a certain trap with full coverage. The result must be exactly the floor, not merely
// close to it.
TEST_F(WeightFixture, NeverBelowTheFloor) {
  plan.difficulty = 1.0;
  dealer.intent.target = 0.10;
  plan.forced = 3;
  dealer.intent.phase = "opening";
  plan.end.topology.order_quality = 0.0;
  dealers::HumanProfile trap;
  trap.estimated_trap_rate = 1.0;
  trap.profile_coverage = 1.0;
  plan.human_profile = trap;
  source.moves = 5;
  EXPECT_DOUBLE_EQ(dealer.candidate_weight(plan), 0.00001);
}

TEST_F(WeightFixture, ChoiceProfileWithoutBudgetLimitGetsTheVarietyBonus) {
  const double plain = dealer.candidate_weight(plan);
  dealers::ChoiceProfile profile;
  // The median matches the current board's quality, so quality adds nothing and the ratio of 1.20
  // is the variety bonus alone. Marking the same profile as budget limited takes the bonus away
  // and the ratio returns to 1.0.
  profile.median_quality = dealer.features.topology.order_quality;
  profile.sampled_first_choices = 4;
  plan.choice_profile = profile;
  EXPECT_NEAR(dealer.candidate_weight(plan) / plain, 1.20, 1e-12);
  plan.choice_profile->budget_limited = true;
  EXPECT_NEAR(dealer.candidate_weight(plan) / plain, 1.0, 1e-12);
}

TEST(ProfileHand, SamplesCompleteOrdersWithinTheExpansionCap) {
  TestSource source;
  source.robustness = false;
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  prime(dealer, 0);
  dealers::TrioPlan plan;
  plan.ids = {16, 7, 0};
  const dealers::ChoiceProfile profile = dealer.profile_hand(0, plan);
  // Three different pieces can be played in 3! = 6 orders, and on an empty board each of them can
  // be completed.
  EXPECT_EQ(profile.sampled_terminal_paths, 6);
  EXPECT_GE(profile.sampled_first_choices, 1);
  EXPECT_LE(dealer.budget_counts().max_hand_expansions, NaturalDealer::HAND_EXPANSION_LIMIT);
  // The limited mark must be set exactly when the expansions reach 90, so the check holds on
  // either side of that limit.
  EXPECT_EQ(profile.budget_limited, profile.expanded >= 90);
}

TEST(ProfileHand, NoCompleteOrderIsBudgetLimited) {
  TestSource source;
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  prime(dealer, kOneWindow);
  dealers::TrioPlan plan;
  plan.ids = {8, 8, 8};
  plan.end = dealer.analyze(kOneWindow);
  const dealers::ChoiceProfile profile = dealer.profile_hand(kOneWindow, plan);
  // With no order that places all three squares, the profile falls back to a single path with the
  // plan's own end quality. It is also marked as limited, which by the weight test above withholds
  // the variety bonus.
  EXPECT_TRUE(profile.budget_limited);
  EXPECT_EQ(profile.sampled_terminal_paths, 1);
  EXPECT_DOUBLE_EQ(profile.median_quality, plan.end.topology.order_quality);
}

}  // namespace
