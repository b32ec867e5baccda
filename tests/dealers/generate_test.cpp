// The generation loop: route promises, the acceptance filter, cancellation, history and the
// report.

#include <gtest/gtest.h>

#include "dealer_test_source.hpp"
#include "dealers/deal_records_json.hpp"

namespace {

using dealers::NaturalDealer;
using dealers_test::board_from_rows;
using dealers_test::created_memory;
using dealers_test::TestSource;

// The nine blocks fill rows 2 to 4 of columns 3 to 5 and nothing else is on the board, so the only
// thing there to clear is the square itself.
const board::BoardMask kLoneSquare = board_from_rows({"", "", "...###", "...###", "...###"});
// Nine blocks, all in the bottom three rows. Rows 0 to 4 stay free, so the tests below can seat
// their promised pieces in row 0 without an overlap.
const board::BoardMask kSome = board_from_rows({"", "", "", "", "", "#", "##..#", "###.##"});

// Records the candidates the loop hands to the choice, and can force the choice.
class WatchingDealer : public NaturalDealer {
 public:
  // The copy is taken before the choice, because the inherited method gets the vector by a mutable
  // reference and could alter it. When a route is forced but no candidate carries one, the
  // inherited choice still decides.
  std::size_t choose_profiled(std::vector<dealers::TrioPlan>& candidates) override {
    seen = candidates;
    if (force_route) {
      for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (candidates[i].route) return i;
      }
    }
    return NaturalDealer::choose_profiled(candidates);
  }
  // The count goes up before the scripted route is considered, so it covers each request the loop
  // makes. A scripted route is returned for whatever mask comes in, so a test has to script steps
  // that fit its own board.
  std::optional<dealers::CleanupRoute> cleanup_route(board::BoardMask mask) override {
    ++cleanup_calls;
    if (scripted_route) return scripted_route;
    return NaturalDealer::cleanup_route(mask);
  }
  std::vector<dealers::TrioPlan> seen;
  bool force_route = false;
  int cleanup_calls = 0;
  std::optional<dealers::CleanupRoute> scripted_route;
};

// Zero calls show that the loop decides against a clean-up before it asks for a route, not that a
// search ran and found none. The candidates must name no unlock target either.
TEST(Generate, EmptyBoardGetsNoCleanupCandidate) {
  for (std::uint64_t seed = 1; seed <= 5; ++seed) {
    TestSource source(seed);
    WatchingDealer dealer;
    dealing::NaturalState memory = created_memory("build", 2);
    memory.goal_left = 3;  // a goal window would ask for a route on any other board
    dealer.configure(source, memory);
    const dealers::DealResult result = dealer.generate(0, 40, 0);
    ASSERT_TRUE(result.plan.has_value());
    EXPECT_EQ(dealer.cleanup_calls, 0);
    for (const auto& plan : dealer.seen) EXPECT_FALSE(plan.unlock_target.has_value());
  }
}

// Twelve seeds vary the random draws on the same board, since one deal without a full clear could
// be luck.
TEST(Generate, LoneSquareNeverGetsABoardClear) {
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    TestSource source(seed);
    source.moves = 40;
    NaturalDealer dealer;
    dealer.configure(source, created_memory("build", 2));
    const dealers::DealResult result = dealer.generate(kLoneSquare, 40, 0);
    ASSERT_TRUE(result.plan.has_value());
    EXPECT_FALSE(result.plan->all_clear);
  }
}

TEST(Generate, PromiseFromAnotherBoardLapses) {
  TestSource source(21);
  WatchingDealer dealer;
  dealing::NaturalState memory = created_memory("build", 2);
  // The expected mask differs from the dealt board in a single bit. Both dominoes would still fit
  // row 0 of kSome, so only the comparison of masks can make this promise lapse.
  memory.route = dealing::RoutePromise{kSome ^ 1, {16, 16}, {{0, 0}, {2, 0}}, std::nullopt};
  dealer.configure(source, memory);
  const dealers::DealResult result = dealer.generate(kSome, 40, 0);
  ASSERT_TRUE(result.plan.has_value());
  for (const auto& plan : dealer.seen) EXPECT_FALSE(plan.continuation);
  // The new deal may find a route of its own. One of up to three steps is used up by the three
  // dealt pieces and leaves nothing to promise; a longer one may rightly leave a new promise, so
  // that case is not checked.
  if (!result.plan->route || result.plan->route->steps() <= 3) {
    EXPECT_FALSE(result.state.route.has_value());
  }
}

TEST(Generate, ShortPromiseIsContinuedAndFilledUp) {
  TestSource source(22);
  WatchingDealer dealer;
  dealing::NaturalState memory = created_memory("build", 2);
  // Here the expected mask equals the board, so the promise holds. It has two steps and a deal
  // needs three pieces, so the loop has to find the third itself.
  memory.route = dealing::RoutePromise{kSome, {16, 16}, {{0, 0}, {2, 0}}, std::nullopt};
  dealer.configure(source, memory);
  const dealers::DealResult result = dealer.generate(kSome, 40, 0);
  ASSERT_FALSE(dealer.seen.empty());
  // The continuation is looked for at the front of the pool, with the promised pieces in their
  // promised order and seats. The third id is left open because the test does not fix how the gap
  // is filled.
  const dealers::TrioPlan& first = dealer.seen.front();
  EXPECT_TRUE(first.continuation);
  EXPECT_EQ(first.ids[0], 16);
  EXPECT_EQ(first.ids[1], 16);
  EXPECT_EQ(first.solution[1], (board::Origin{2, 0}));
  // A continuation opens the goal window for this deal.
  EXPECT_TRUE(result.report.goal_window);
}

TEST(Generate, LongRouteLeavesAPromiseOfItsRest) {
  TestSource source(5);
  WatchingDealer dealer;
  dealer.force_route = true;
  dealers::CleanupRoute route;
  // Singles and dominoes alternate along row 0 and cover columns 0 to 6. Column 7 stays empty, so
  // no step completes the row, which is why the line counts below are all zero.
  route.ids = {0, 16, 0, 16, 0};
  route.solution = {{0, 0}, {1, 0}, {3, 0}, {4, 0}, {6, 0}};
  route.line_counts = {0, 0, 0, 0, 0};
  route.guided_seats = 3;
  dealer.scripted_route = route;
  dealing::NaturalState memory = created_memory("build", 20);
  memory.goal_left = 2;
  dealer.configure(source, memory);
  const dealers::DealResult result = dealer.generate(kSome, 40, 0);
  ASSERT_TRUE(result.plan.has_value());
  ASSERT_TRUE(result.plan->route.has_value());
  ASSERT_TRUE(result.state.route.has_value());
  // The first three steps (0, 16, 0) are dealt now, so the promise keeps steps four and five: 16
  // at column 4 and 0 at column 6. Its expected board is the one left after the dealt three, which
  // the next deal must meet for the promise to hold.
  EXPECT_EQ(result.state.route->expected, result.plan->final_mask);
  EXPECT_EQ(result.state.route->ids, (std::vector<int>{16, 0}));
  EXPECT_EQ(result.state.route->solution, (std::vector<board::Origin>{{4, 0}, {6, 0}}));
  EXPECT_FALSE(result.state.route->kind.has_value());  // no "rhythm" flag on this source
  // The report gives the length of the whole route, not of the three steps dealt.
  EXPECT_EQ(result.report.cleanup_route_length, 5);
  EXPECT_EQ(result.report.guided_seats, 3);
}

TEST(Generate, CancelledDealReturnsOnlyTheCancelMark) {
  TestSource source;
  source.cancel_after = 1;
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  const dealers::DealResult result = dealer.generate(kSome, 40, 0);
  EXPECT_FALSE(result.plan.has_value());
  EXPECT_TRUE(result.report.cancelled());
  // Comparing the whole object proves that a cancelled report carries no other key.
  EXPECT_EQ(dealers::to_json(result.report), engine::Json({{"cancelled", true}}));
}

TEST(Generate, HistoryKeepsTheLastTwelveFamilies) {
  TestSource source(9);
  dealing::NaturalState memory = created_memory("build", 2);
  // Eleven old entries plus three new ones make fourteen, so the two oldest must drop out to keep
  // twelve. The new families then stand at indices 9 to 11, in the order of the plan's ids.
  memory.history = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
  NaturalDealer dealer;
  dealer.configure(source, memory);
  const dealers::DealResult result = dealer.generate(kSome, 40, 0);
  ASSERT_TRUE(result.plan.has_value());
  ASSERT_EQ(result.state.history.size(), 12u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(result.state.history[9 + i], dealer.family_of(result.plan->ids[i]));
  }
}

TEST(Generate, WorkerLimitsAndReportKeys) {
  TestSource source(17, /*worker=*/true);
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  const dealers::DealResult result = dealer.generate(kSome, 40, 0);
  ASSERT_TRUE(result.plan.has_value());
  // The report is checked for exactly six attempts, while the budget counters below are only upper
  // bounds.
  EXPECT_EQ(result.report.candidate_attempts, 6);
  EXPECT_LE(dealer.budget_counts().attempts, 6);
  EXPECT_LE(dealer.budget_counts().solver_runs, 2);
  const engine::Json json = dealers::to_json(result.report);
  EXPECT_EQ(json["generator"], "natural-v1.4");
  EXPECT_EQ(json["proof_valid"], true);
  EXPECT_EQ(json["human_profile"]["schema"], 1);
  EXPECT_EQ(json["choice_profile"], engine::Json::object());
  EXPECT_TRUE(json["topology_before"].contains("order_quality"));
  EXPECT_TRUE(json["topology_after"].contains("cover_span"));
  EXPECT_TRUE(json["topology_after"].contains("largest_free_rectangle"));
  EXPECT_EQ(json["candidates"], result.report.candidates);
  const engine::Json plan = dealers::to_json(*result.plan);
  EXPECT_EQ(plan["shapes"].size(), 3u);
  EXPECT_EQ(plan["display_order"], engine::Json::array({0, 1, 2}));
  EXPECT_EQ(plan["human_profile"]["schema"], 1);
}

// Only the two square families are drawn, so the random attempts keep meeting the same trios.
class TwoFamilyDealer : public NaturalDealer {
 public:
  // Equal weights for 7 and 8 and zero for the rest leave four possible mixes. The two with one id
  // three times are refused by the acceptance filter, which leaves two trios.
  double family_weight(int family, int /*free*/) override {
    return family == 7 || family == 8 ? 1.0 : 0.0;
  }
};

TEST(Generate, ATrioDrawnTwiceIsSolvedOnce) {
  TestSource source(31);
  TwoFamilyDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  const dealers::DealResult result = dealer.generate(kSome, 40, 0);
  ASSERT_TRUE(result.plan.has_value());
  // A repeated trio still uses up an attempt, so the attempts reach their full limit while the
  // solver runs stay at two or fewer.
  EXPECT_EQ(dealer.budget_counts().attempts, NaturalDealer::ATTEMPTS);
  // {7,7,8} and {7,8,8} are the only trios the draw can make.
  EXPECT_LE(dealer.budget_counts().solver_runs, 2);
  EXPECT_EQ(result.report.candidate_attempts, NaturalDealer::ATTEMPTS);
}

// Spoils the plan it chooses, as a fault between the pool and the final replay would.
class SpoilingDealer : public NaturalDealer {
 public:
  // The index returned is the one the inherited choice made, so the loop always receives a spoiled
  // plan when spoil is at least 1. Spoiling starts there and wraps round the pool; the origin (-1,
  // -1) lies off the board, so the replay must fail.
  std::size_t choose_profiled(std::vector<dealers::TrioPlan>& candidates) override {
    const std::size_t chosen = NaturalDealer::choose_profiled(candidates);
    for (std::size_t i = 0; i < candidates.size() && i < spoil; ++i) {
      candidates[(chosen + i) % candidates.size()].solution[0] = {-1, -1};
    }
    return chosen;
  }
  std::size_t spoil = 1;
};

TEST(Generate, AChosenPlanThatFailsItsReplayFallsBackToAnotherTrio) {
  // A value of 1 spoils the chosen plan alone and leaves the rest of the pool to fall back on. The
  // 100 is meant to exceed the pool size, and the loop bound stops it at the last candidate.
  for (std::size_t spoil : {std::size_t{1}, std::size_t{100}}) {
    TestSource source(41);
    SpoilingDealer dealer;
    dealer.spoil = spoil;
    dealer.configure(source, created_memory("build", 2));
    const dealers::DealResult result = dealer.generate(kSome, 40, 0);
    ASSERT_TRUE(result.plan.has_value()) << spoil;
    EXPECT_TRUE(source._verify_trio_solution(kSome, result.plan->shapes, result.plan->solution));
    EXPECT_TRUE(result.report.proof_valid);
    // With every candidate spoiled only the greedy fallback is left.
    EXPECT_EQ(result.plan->fallback, spoil == 100);
  }
}

TEST(Generate, WithoutRobustnessFinalistsCarryTheBeamSample) {
  TestSource source(13);
  // With robustness off, the plan must still bring a choice profile, and the report must carry one
  // too.
  source.robustness = false;
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  const dealers::DealResult result = dealer.generate(kSome, 40, 0);
  ASSERT_TRUE(result.plan.has_value());
  EXPECT_TRUE(result.plan->choice_profile.has_value());
  // The loop still profiles the chosen plan for the report.
  EXPECT_TRUE(result.plan->human_profile.has_value());
  EXPECT_TRUE(result.report.choice_profile.has_value());
}

TEST(Generate, AcceptanceRejectsAnIdThreeTimes) {
  TestSource source;
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  // Only the ids are set, so the verdict here rests on them: three alike are refused, a pair is
  // allowed.
  dealers::TrioPlan plan;
  plan.ids = {7, 7, 7};
  EXPECT_FALSE(dealer.acceptable(plan));
  plan.ids = {7, 7, 3};
  EXPECT_TRUE(dealer.acceptable(plan));
}

}  // namespace
