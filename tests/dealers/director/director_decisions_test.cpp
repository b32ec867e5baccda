// The final choice's measures, the safe fallback, the prefix check and the obvious fits.

#include <cmath>

#include <gtest/gtest.h>

#include "dealers/director/director.hpp"
#include "director_test_source.hpp"

namespace {

using namespace director;
using director_test::rows;
using director_test::TestDirectorSource;

constexpr int SINGLE = 0;
constexpr int BAR4 = 3;
constexpr int SQUARE2 = 7;
constexpr int DOMINO = 16;

// Row 0 filled but for (6,0) and (7,0), a checkerboard below it: no line is full, and only the
// domino (and the single cell) fit before row 0 is cleared.
board::BoardMask checkerboard_below_gap() {
  board::BoardMask board = rows({"######.."});
  for (int i = 8; i < 64; ++i) {
    if ((i % 8 + i / 8) % 2 == 1) board |= board::cell_bit(i);
  }
  return board;
}

TEST(DirectorRoom, CountsBlocksLanesAndPockets) {
  EXPECT_EQ(Director::_room_metrics(0), (RoomMetrics{49, 36, 80, 0}));
  EXPECT_EQ(Director::_room_metrics(board::FULL_BOARD), (RoomMetrics{0, 0, 0, 0}));
  // A lone hole and an empty pair are pockets; the open rest of the board is not.
  const board::BoardMask board = ~rows({"#.......", "........", "........", "........",
                                        "........", "........", "........", "......##"}) |
                                 0;
  EXPECT_EQ(Director::_room_metrics(board).pockets, 3);
  EXPECT_EQ(Director::_room_metrics(board).squares2, 0);
}

TEST(DirectorDecisionRating, WeighsGoodFirstMovesByHowManyWereTested) {
  TestDirectorSource source;
  Director director(source);  // warm-up at heat 0: a helping deal
  DirectorPlan all_good;
  all_good.decisions = DecisionMeasure{22, 22, 0, 30};
  EXPECT_NEAR(director._decision_rating(all_good), 13 * std::log(23.0) + 12, 1e-9);
  EXPECT_NEAR(director._decision_rating(all_good), 52.76, 0.01);

  // 6 of 22 listed moves tested, 5 good: good 5.73 and ratio 0.70 after the weighting.
  DirectorPlan few;
  few.decisions = DecisionMeasure{5, 6, 1, 22};
  const double confidence = 6.0 / 22.0;
  const double good = 6 + (5 - 6) * confidence;
  const double ratio = 0.65 + (5.0 / 6.0 - 0.65) * confidence;
  EXPECT_NEAR(good, 5.73, 0.005);
  EXPECT_NEAR(ratio, 0.70, 0.005);
  EXPECT_NEAR(director._decision_rating(few), 13 * std::log(1 + good) + 12 * ratio, 1e-9);

  // Without measures there is nothing to add; the room counts on its own.
  EXPECT_EQ(director._decision_rating(DirectorPlan{}), 0.0);
  DirectorPlan roomy;
  roomy.room = RoomMetrics{49, 36, 80, 2};
  EXPECT_NEAR(director._decision_rating(roomy), 0.45 * 12 + 0.9 * 6 + 0.2 * 14 - 2 * 0.55, 1e-9);
}

TEST(DirectorPairFinish, AnswersForEitherOrderAndReportsAnExhaustedBudget) {
  TestDirectorSource source;
  Director director(source);
  // A checkerboard below a row with a two-cell gap: the four-cell bar fits only once the
  // domino has cleared row 0.
  const board::BoardMask board = checkerboard_below_gap();
  DecisionBudget budget;
  EXPECT_EQ(director._pair_can_finish(board, BAR4, DOMINO, budget), 1);
  EXPECT_EQ(budget.nodes, 1);
  DecisionBudget none{0, 0};
  EXPECT_EQ(director._pair_can_finish(board, BAR4, DOMINO, none), -1);
  DecisionBudget plenty;
  EXPECT_EQ(director._pair_can_finish(board, BAR4, SQUARE2, plenty), 0);
}

TEST(DirectorMeasureDecisions, ListsEveryFirstMoveOnceAndTestsAtMostTwentyOne) {
  TestDirectorSource source;
  Director director(source);
  DirectorPlan plan;
  plan.add_step(SQUARE2, {0, 0});
  plan.add_step(DOMINO, {2, 0});
  plan.add_step(BAR4, {4, 0});
  DecisionBudget budget;
  const DecisionMeasure m = director._measure_decisions(0, plan, budget);
  // 49 + 56 + 40 legal first moves on the empty board, the witness's first step among them.
  EXPECT_EQ(m.available, 49 + 56 + 40);
  EXPECT_EQ(m.tested, 22);
  EXPECT_EQ(m.good, 22);
  EXPECT_EQ(m.unknown, 0);
  DecisionBudget starved{0, 5};
  const DecisionMeasure cut = director._measure_decisions(0, plan, starved);
  EXPECT_EQ(cut.unknown, 1);
  EXPECT_LT(cut.tested, 22);
}

TEST(DirectorPrefix, AcceptsOneToThreePlaceableSteps) {
  TestDirectorSource source;
  Director director(source);
  DirectorPlan plan;
  EXPECT_FALSE(director._verify_prefix_solution(0, plan));
  plan.add_step(DOMINO, {0, 0});
  EXPECT_TRUE(director._verify_prefix_solution(0, plan));
  plan.add_step(DOMINO, {0, 1});
  EXPECT_TRUE(director._verify_prefix_solution(0, plan));
  EXPECT_FALSE(director._verify_prefix_solution(rows({"........", "#"}), plan));
  plan.add_step(BAR4, {0, 2});
  plan.add_step(BAR4, {0, 3});
  EXPECT_FALSE(director._verify_prefix_solution(0, plan));
  DirectorPlan mismatched;
  mismatched.add_step(DOMINO, {0, 0});
  mismatched.solution.push_back({3, 3});
  EXPECT_FALSE(director._verify_prefix_solution(0, mismatched));
}

TEST(DirectorFallback, TakesClearingMovesElseTheMoveThatLeavesMostRoom) {
  TestDirectorSource source;
  Director director(source);
  // Without clears: the smallest allowed shape (the domino; the single cell is refused on
  // so empty a board), lowest id and first origin.
  const DirectorPlan open = director._safe_fallback_plan(0);
  ASSERT_EQ(open.size(), 3);
  EXPECT_EQ(open.ids[0], DOMINO);
  EXPECT_EQ(open.solution[0], (board::Origin{0, 0}));
  EXPECT_EQ(open.quality, 0.0);
  // Row 0 needs a four-cell bar: that clear outweighs any room kept.
  const DirectorPlan clearing = director._safe_fallback_plan(rows({"####"}));
  ASSERT_FALSE(clearing.empty());
  EXPECT_EQ(clearing.ids[0], BAR4);
  EXPECT_EQ(clearing.solution[0], (board::Origin{4, 0}));
  EXPECT_TRUE(director._safe_fallback_plan(board::FULL_BOARD).empty());
}

TEST(DirectorObviousFit, ScoresExactHolesAndTightContact) {
  TestDirectorSource source;
  Director director(source);
  const auto score = [&director](board::BoardMask board, int id, board::Origin origin) {
    const board::SimPlacement result =
        board::sim_place_and_clear(board, director.shape_data(id), origin);
    return director._obvious_fit_score(board, id, origin, result,
                                       Director::_small_empty_regions(board));
  };
  // A one-cell hole closed on four sides, and one in the corner.
  const board::BoardMask ring = rows({"........", "........", "...#....", "..#.#...", "...#"});
  const FitScore hole = score(ring, SINGLE, {3, 3});
  EXPECT_TRUE(hole.exact);
  EXPECT_GE(hole.score, 90.0);
  const FitScore corner = score(rows({".#", "#"}), SINGLE, {0, 0});
  EXPECT_TRUE(corner.exact);
  EXPECT_GE(corner.score, 90.0);
  // The 2 by 2 square in a two-wide pocket three deep: walls on three sides give 6 of 8.
  const board::BoardMask pocket = rows({"........", ".####...", ".#..#...", ".#..#...",
                                        ".#..#..."});
  const FitScore tight = score(pocket, SQUARE2, {2, 2});
  EXPECT_FALSE(tight.exact);
  EXPECT_NEAR(tight.score, 25 + 24 * 0.75, 1e-9);
  // The same pocket against the board's edge: the outside counts 0.35 a side, too little.
  const board::BoardMask edge = rows({"###.....", "..#.....", "..#.....", "..#....."});
  EXPECT_EQ(score(edge, SQUARE2, {0, 1}).score, 0.0);
}

TEST(DirectorObviousFit, FindsAtMostSixBestFirstAndBuildsAVerifiedTrio) {
  TestDirectorSource source;
  Director director(source);
  EXPECT_TRUE(director._find_obvious_fits(0).empty());
  // A two-cell hole; the single cell is refused on a board this open.
  const board::BoardMask ring = rows({"........", "........", "...##...", "..#..#..", "...##"});
  const std::vector<ObviousFit> fits = director._find_obvious_fits(ring);
  ASSERT_FALSE(fits.empty());
  EXPECT_LE(fits.size(), 6u);
  EXPECT_EQ(fits.front().index, DOMINO);
  EXPECT_TRUE(fits.front().exact);
  for (std::size_t i = 1; i < fits.size(); ++i) EXPECT_GE(fits[i - 1].score, fits[i].score);
  const DirectorPlan plan = director._construct_fit_trio(ring, 0);
  ASSERT_EQ(plan.size(), 3);
  EXPECT_TRUE(director._verify_trio_solution(ring, plan));
  EXPECT_TRUE(plan.targeted_fit);
  EXPECT_EQ(plan.fit_catalog, plan.ids[0]);
  EXPECT_EQ(plan.quality, 45.0);
}

TEST(DirectorFitChance, StaysSmallOutsideACleanupWindow) {
  for (int moves : {0, 10, 40, 100}) {
    for (double bias : {0.0, 0.5, 1.0}) {
      TestDirectorSource source;
      Director director(source);
      source.counters.moves = moves;
      director.state().rhythm_offer_help_bias = bias;
      director.state().rhythm_run_help_scale = 1.4;
      EXPECT_LE(director._fit_offer_chance(), 0.14);
      EXPECT_GE(director._fit_offer_chance(), 0.02);
      director.state().cleanup_active = true;
      for (double strength : {0.0, 0.5, 1.0}) {
        director.state().cleanup_strength = strength;
        EXPECT_LE(director._fit_offer_chance(), 0.48);
        EXPECT_GE(director._fit_offer_chance(), 0.10);
      }
    }
  }
}

}  // namespace
