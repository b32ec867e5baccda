// The bounded witness search, the clearing scan and the greedy fallback.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "dealer_test_source.hpp"
#include "dealers/deal_records_json.hpp"

namespace {

using dealers::NaturalDealer;
using dealers_test::board_from_rows;
using dealers_test::created_memory;
using dealers_test::prime;
using dealers_test::TestSource;

// Full except two 3x3 windows that share no line, plus lone cells that keep every line of the
// windows from completing. Three 3x3 squares cannot be placed; two can.
const board::BoardMask kTwoWindows = board_from_rows({
    "...####.",
    "...####.",
    "...####.",
    "###.#.#.",
    ".###...#",
    ".###...#",
    ".###...#",
    "...#.#.#",
});

TEST(Solver, CountsUnknownAndImpossibleRuns) {
  ASSERT_EQ(board::full_lines(kTwoWindows).count(), 0);
  struct SolveCase {
    int budget;
    int unknown;
    int impossible;
  };
  for (const SolveCase& c : {SolveCase{NaturalDealer::VERIFY_NODES, 0, 1}, SolveCase{10, 1, 0}}) {
    TestSource source;
    NaturalDealer dealer;
    dealer.configure(source, created_memory("build", 2));
    prime(dealer, kTwoWindows);
    EXPECT_FALSE(dealer.solve(kTwoWindows, {8, 8, 8}, c.budget).has_value());
    EXPECT_EQ(dealer.rejected_unknown, c.unknown) << c.budget;
    EXPECT_EQ(dealer.rejected_impossible, c.impossible) << c.budget;
    EXPECT_LE(dealer.budget_counts().max_solver_moves, c.budget);
  }
}

TEST(Solver, FitsAtOnceOnTheFirstRatedMoves) {
  TestSource source;
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  prime(dealer, 0);
  const auto witness = dealer.solve(0, {16, 8, 3});
  ASSERT_TRUE(witness.has_value());
  EXPECT_EQ(dealer.nodes, 3);
  // The search order, not the drawn one: the move that leaves most room rates highest.
  EXPECT_EQ(witness->ids, (std::array<int, 3>{16, 3, 8}));
  EXPECT_EQ(dealer.rejected_unknown + dealer.rejected_impossible, 0);
}

TEST(Solver, AnEarlierClearOpensRoomForALaterPiece) {
  // No two empty cells lie above one another until the straight of four clears row 7 and
  // column 4.
  const board::BoardMask mask = board_from_rows({
      "#######.",
      "######.#",
      "#####.##",
      ".#######",
      "#.######",
      "##.#####",
      "###.####",
      "####....",
  });
  TestSource source;
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  prime(dealer, mask);
  ASSERT_FALSE(dealer.fits(mask, 17));
  const auto witness = dealer.solve(mask, {17, 3, 0});
  ASSERT_TRUE(witness.has_value());
  const auto seat = std::find(witness->ids.begin(), witness->ids.end(), 17) - witness->ids.begin();
  ASSERT_GT(seat, 0);
  EXPECT_GT(witness->line_counts[0] + (seat == 2 ? witness->line_counts[1] : 0), 0);
}

TEST(GapActions, EmptyBoardHasNoClearingPlacement) {
  TestSource source;
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  prime(dealer, 0);
  EXPECT_TRUE(dealer.gap_actions(0).empty());
}

TEST(GapActions, SingleCellOnlyWhenItEmptiesTheBoard) {
  const board::BoardMask lone_row = board_from_rows({"", "", "", "", "", "", "", "#######."});
  const board::BoardMask row_and_more = lone_row | board_from_rows({"#"});
  TestSource source;
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  prime(dealer, lone_row);
  const auto empties = dealer.gap_actions(lone_row);
  ASSERT_FALSE(empties.empty());
  EXPECT_EQ(empties.front().index, 0);
  EXPECT_EQ(empties.front().board, 0u);
  for (const auto& action : dealer.gap_actions(row_and_more)) EXPECT_NE(action.index, 0);
}

TEST(GapActions, OnePlacementPerResultBoard) {
  const board::BoardMask mask = board_from_rows({"", "", "", "", "", "", "", "######.."});
  TestSource source;
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  prime(dealer, mask);
  const auto actions = dealer.gap_actions(mask);
  std::set<board::BoardMask> boards;
  for (const auto& action : actions) EXPECT_TRUE(boards.insert(action.board).second);
  // The horizontal domino (id 16) is the first that empties the board.
  bool found = false;
  for (const auto& action : actions) {
    if (action.board == 0) {
      EXPECT_EQ(action.index, 16);
      found = true;
    }
  }
  EXPECT_TRUE(found);
}

TEST(Fallback, NoPieceFitsGivesTheFailedTagAndNoPlan) {
  TestSource source;
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  const dealers::DealResult result = dealer.generate(board::FULL_BOARD, 40, 0);
  EXPECT_FALSE(result.plan.has_value());
  EXPECT_TRUE(result.report.no_legal_catalog_move());
  const engine::Json json = dealers::to_json(result.report);
  EXPECT_EQ(json["generator"], "natural-v1.3");
  EXPECT_EQ(json["proof_valid"], false);
  EXPECT_EQ(json["no_legal_catalog_move"], true);
}

TEST(Fallback, GreedyTakesWhatFitsAndMayRepeatAnId) {
  // Rows 0 to 6 each miss one cell in columns 0 to 4, three of them on a diagonal.
  const board::BoardMask mask = board_from_rows({
      ".#######",
      "#.######",
      "##.#####",
      "###.####",
      "####.###",
      ".#######",
      "#.######",
      "#####...",
  });
  TestSource source;
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  prime(dealer, mask);
  const auto raw = dealer.fallback(mask);
  ASSERT_TRUE(raw.has_value());
  EXPECT_TRUE(raw->fallback);
  // Special shapes take part: the falling diagonal fills three rows and three columns at once.
  EXPECT_EQ(raw->ids[0], 11);
  EXPECT_EQ(raw->solution[0], (board::Origin{2, 2}));
  EXPECT_EQ(raw->line_counts[0], 6);
  const dealers::TrioPlan plan = dealer.describe(mask, *raw);
  EXPECT_TRUE(source._verify_trio_solution(mask, plan.shapes, plan.solution));
}

}  // namespace
