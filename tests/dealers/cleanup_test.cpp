// Exact tilings, clean-up routes, padding a route into a trio, and unlock plans.

#include <gtest/gtest.h>

#include "dealer_test_source.hpp"

namespace {

using dealers::NaturalDealer;
using dealers_test::board_from_rows;
using dealers_test::created_memory;
using dealers_test::prime;
using dealers_test::TestSource;

// A single 3 by 3 block at columns 3 to 5, rows 2 to 4, with nothing else on the board.
const board::BoardMask kLoneSquare = board_from_rows({"", "", "...###", "...###", "...###"});
// One nearly full row: two dominoes or one straight of four fill its gap.
const board::BoardMask kNearRow = board_from_rows({"", "", "", "", "", "", "", "####...."});

// Turns the raw trio into a full plan and has the source replay its shapes and origins on `mask`,
// so a test checks the placements themselves and not just the fields the dealer filled in.
bool replays(TestSource& source, NaturalDealer& dealer, board::BoardMask mask,
             const dealers::RawTrio& raw) {
  const dealers::TrioPlan plan = dealer.describe(mask, raw);
  return source._verify_trio_solution(mask, plan.shapes, plan.solution);
}

TEST(ExactCleanup, NeverForTheEmptyBoardOrTheLoneSquare) {
  for (board::BoardMask mask : {board::BoardMask{0}, kLoneSquare}) {
    TestSource source;
    NaturalDealer dealer;
    dealer.configure(source, created_memory("build", 2));
    prime(dealer, mask);
    EXPECT_FALSE(dealer.exact_cleanup(mask).has_value());
    // Zero nodes shows that the refusal comes before any search, not after a search that found
    // nothing.
    EXPECT_EQ(dealer.cover_total_nodes, 0);
  }
}

TEST(ExactCleanup, TilesTheGapOfANearlyFullRow) {
  TestSource source;
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  prime(dealer, kNearRow);
  // The expectations below hold the route to the 2 steps and 180 nodes passed here.
  const auto route = dealer.exact_cleanup(kNearRow, -1, 2, 180);
  ASSERT_TRUE(route.has_value());
  EXPECT_TRUE(route->tiling);
  // The gap is columns 4 to 7 of row 7, the only row with blocks; filling it clears that row and
  // leaves an empty board.
  EXPECT_EQ(route->final_mask, 0u);
  EXPECT_LE(route->steps(), 2);
  EXPECT_LE(dealer.cover_total_nodes, 180);
}

TEST(ExactCleanup, TilingNodesOfADealNeverExceedTheirTotal) {
  // A scattered board gives the tiler plenty to search.
  const board::BoardMask mask = board_from_rows({"#..#..#.", ".#..#..#", "..#..#..", "#..#..#.",
                                                 ".#..#..#", "..#..#..", "#..#..#.", ".#..#..#"});
  TestSource source;
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  prime(dealer, mask);
  // Eight calls at 750 nodes would allow 6000 in all. The dealer is not primed again between them,
  // so the total runs on from call to call and has to stop at the shared limit.
  for (int i = 0; i < 8; ++i) dealer.exact_cleanup(mask, -1, 8, 750);
  EXPECT_LE(dealer.cover_total_nodes, NaturalDealer::TILING_NODE_LIMIT);
}

TEST(CleanupRoute, ShortTilingClaimsTwoSeatsAndPadsWithTheFreePiece) {
  TestSource source(3);
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  prime(dealer, kNearRow);
  // prime() sets neither the intent nor the family weights, so the test supplies both. Equal
  // weights of 1.0 favour no family.
  dealer.intent = dealer.pacing(40, 0);
  for (const auto& group : dealer.groups) dealer.weights[group.family] = 1.0;
  const auto route = dealer.cleanup_route(kNearRow);
  ASSERT_TRUE(route.has_value());
  // Two seats are claimed whether the tiling uses two dominoes or a single straight of four.
  EXPECT_EQ(route->guided_seats, 2);
  EXPECT_GE(route->free_id, 0);
  const auto raw = dealer.pad_route(kNearRow, *route);
  ASSERT_TRUE(raw.has_value());
  for (int i = 0; i < route->steps(); ++i) EXPECT_EQ(raw->ids[i], route->ids[i]);
  // The trio has three seats, so index steps() exists only when the route is shorter than that.
  // The free piece then follows directly after the route's own pieces.
  if (route->steps() < 3) {
    EXPECT_EQ(raw->ids[route->steps()], route->free_id);
  }
  EXPECT_TRUE(replays(source, dealer, kNearRow, *raw));
  ASSERT_TRUE(raw->route.has_value());
}

TEST(PadRoute, ShortPromiseIsFilledUpToThreePieces) {
  TestSource source(11);
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  prime(dealer, kNearRow);
  dealer.intent = dealer.pacing(40, 0);
  for (const auto& group : dealer.groups) dealer.weights[group.family] = 1.0;
  dealers::CleanupRoute promise;
  // One domino at (4, 7) covers columns 4 and 5 and leaves 6 and 7 open, so the promise clears
  // nothing by itself and two more pieces have to be found.
  promise.ids = {16};
  promise.solution = {{4, 7}};
  promise.continued = true;
  const auto raw = dealer.pad_route(kNearRow, promise);
  ASSERT_TRUE(raw.has_value());
  EXPECT_EQ(raw->ids[0], 16);
  EXPECT_TRUE(replays(source, dealer, kNearRow, *raw));
}

TEST(PadRoute, AStepThatNoLongerFitsGivesNothing) {
  TestSource source;
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  prime(dealer, kNearRow);
  dealers::CleanupRoute stale;
  // The first domino lands on (0, 7), which is already filled. The other two would fit the gap,
  // yet one bad step must reject the whole route.
  stale.ids = {16, 16, 16};
  stale.solution = {{0, 7}, {4, 7}, {6, 7}};
  EXPECT_FALSE(dealer.pad_route(kNearRow, stale).has_value());
}

TEST(SweepCleanup, OnlyRoutesThatShrinkTheBoard) {
  TestSource source(2);
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  const board::BoardMask mask =
      board_from_rows({"", "", "", "", "", "##.#####", "##.#####", "##.#####"});
  prime(dealer, mask);
  dealer.intent = dealer.pacing(40, 0);
  for (const auto& group : dealer.groups) dealer.weights[group.family] = 1.0;
  // Column 2 is the only hole in rows 5 to 7, so the mask holds 21 blocks and the sweep has to end
  // with fewer.
  const auto sweep = dealer.sweep_cleanup(mask, 3);
  ASSERT_TRUE(sweep.has_value());
  EXPECT_TRUE(sweep->sweep);
  EXPECT_LT(dealer.occupied_count(sweep->final_mask), dealer.occupied_count(mask));
}

TEST(UnlockPlan, NothingToUnlockDrawsNothing) {
  TestSource source(8);
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  prime(dealer, kNearRow);
  // The generator state is compared before and after, because even one wasted draw would shift the
  // later random choices of a deal that gets no unlock plan.
  const std::uint64_t before = source.generator_rng().get_state();
  EXPECT_FALSE(dealer.unlock_plan(kNearRow).has_value());
  EXPECT_EQ(source.generator_rng().get_state(), before);
}

TEST(UnlockPlan, ClearsOpenRoomForTheSquare) {
  // No large shape fits until rows 5 to 7 clear, which one 2 by 3 rectangle does.
  const board::BoardMask mask = board_from_rows({
      "#.#.#.#.",
      ".#.#.#.#",
      "#.#.#.#.",
      ".#.#.#.#",
      "#.#.#.#.",
      "######..",
      "######..",
      "######..",
  });
  // The target is drawn: only some draws can be opened on this board.
  int planned = 0;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    TestSource source(seed);
    NaturalDealer dealer;
    dealer.configure(source, created_memory("challenge", 2));
    prime(dealer, mask);
    dealer.intent = dealer.pacing(40, 0);
    for (const auto& group : dealer.groups) dealer.weights[group.family] = 1.0;
    const auto raw = dealer.unlock_plan(mask);
    if (!raw) continue;
    ++planned;
    ASSERT_TRUE(raw->unlock_target.has_value());
    // prime() fills the options with -1, so a 0 is a count made since then: the target had no
    // placement on the starting board.
    EXPECT_EQ(dealer.initial_options[*raw->unlock_target], 0);
    ASSERT_TRUE(raw->unlock_after.has_value());
    // `unlock_after` is the seat of the target itself, an index into ids, not the seat of the
    // piece that makes room for it.
    EXPECT_EQ(raw->ids[*raw->unlock_after], *raw->unlock_target);
    EXPECT_TRUE(replays(source, dealer, mask, *raw));
  }
  // Seeds without a plan are skipped above, so without this check the test would pass even if no
  // seed ever produced one.
  EXPECT_GT(planned, 0);
}

}  // namespace
