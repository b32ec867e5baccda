// The rhythm: the lone square, the combo nudge, the plan rule, unlock targets, the round reset.

#include <gtest/gtest.h>

#include "dealers/director/director.hpp"
#include "director_test_source.hpp"

namespace {

using namespace director;
using director_test::rows;
using director_test::TestDirectorSource;

TEST(DirectorRhythm, ALoneSquareIsNineBlocksOnOneThreeByThreePlacement) {
  EXPECT_TRUE(Director::_rhythm_is_square(rows({"###", "###", "###"})));
  EXPECT_TRUE(Director::_rhythm_is_square(
      rows({"........", "........", "........", "........", "........", ".....###", ".....###",
            ".....###"})));
  EXPECT_FALSE(Director::_rhythm_is_square(rows({"###", "###", "##.#"})));
  EXPECT_FALSE(Director::_rhythm_is_square(rows({"#########"})));
  EXPECT_FALSE(Director::_rhythm_is_square(0));
}

TEST(DirectorRhythm, ABrokenComboOfEightOpensANudgeForSixMoves) {
  TestDirectorSource source;
  Director director(source);
  source.counters.moves = 10;
  director._rhythm_after_move(8);  // the combo fell from 8 to 0
  for (int move = 10; move <= 17; ++move) {
    source.counters.moves = move;
    EXPECT_EQ(director._rhythm_nudge_available(), move <= 16) << move;
  }
  source.counters.moves = 20;
  director._rhythm_after_move(9);
  EXPECT_FALSE(director._rhythm_nudge_available());  // within 18 moves of the last
  source.counters.moves = 28;
  director._rhythm_after_move(9);
  EXPECT_TRUE(director._rhythm_nudge_available());
  // A combo that goes on, or one below eight, opens nothing.
  TestDirectorSource other;
  Director quiet(other);
  other.combo = 1;
  quiet._rhythm_after_move(8);
  other.combo = 0;
  quiet._rhythm_after_move(7);
  EXPECT_FALSE(quiet._rhythm_nudge_available());
  // While the pipeline deals the note returns at once.
  TestDirectorSource piped;
  piped.mode = 1;
  Director idle(piped);
  idle._rhythm_after_move(12);
  EXPECT_EQ(idle.state().rhythm_nudge_left, 0);
}

DirectorPlan trio(std::initializer_list<std::pair<int, board::Origin>> steps) {
  DirectorPlan plan;
  for (const auto& [id, origin] : steps) plan.add_step(id, origin);
  return plan;
}

TEST(DirectorRhythm, ThePlanRuleRefusesThreeBarsAndShapesBuildDeals) {
  TestDirectorSource source;
  Director director(source);
  const DirectorPlan three_bars = trio({{5, {0, 0}}, {5, {0, 1}}, {6, {7, 2}}});
  EXPECT_FALSE(director._rhythm_plan_allowed(0, three_bars));
  const DirectorPlan two_bars = trio({{5, {0, 0}}, {6, {7, 2}}, {16, {0, 3}}});
  EXPECT_TRUE(director._rhythm_plan_allowed(0, two_bars));
  const DirectorPlan reserved = trio({{1, {0, 0}}, {16, {0, 3}}, {17, {7, 3}}});
  EXPECT_FALSE(director._rhythm_plan_allowed(0, reserved));

  director.state().rhythm_build = true;
  // A bent piece and 4 + 4 + 2 new cells: a build trio.
  const DirectorPlan build = trio({{12, {0, 0}}, {15, {4, 0}}, {16, {0, 5}}});
  EXPECT_TRUE(director._rhythm_plan_allowed(0, build));
  // Straight pieces only: no bent piece.
  EXPECT_FALSE(director._rhythm_plan_allowed(0, trio({{3, {0, 0}}, {4, {7, 1}}, {16, {0, 5}}})));
  const board::BoardMask row = rows({"....####"});
  // Too few net cells: the two dominoes fill row 0 and clear it.
  EXPECT_FALSE(director._rhythm_plan_allowed(row, trio({{12, {0, 2}}, {16, {0, 0}}, {16, {2, 0}}})));
  // Six net cells and two bent pieces, but the first step empties the board.
  const DirectorPlan emptying = trio({{3, {0, 0}}, {28, {0, 2}}, {29, {5, 2}}});
  EXPECT_FALSE(director._rhythm_plan_allowed(row, emptying));
  director.state().rhythm_build = false;
  EXPECT_TRUE(director._rhythm_plan_allowed(row, emptying));
}

TEST(DirectorRhythm, TheSquareIsAnUnlockTargetOnlySixMovesAfterItWasDealt) {
  // A board where neither the square nor the 2 by 3 blocks have room.
  board::BoardMask board = 0;
  for (int i = 0; i < 64; ++i) {
    if ((i % 8 + i / 8) % 2 == 1) board |= board::cell_bit(i);
  }
  for (const int gap : {5, 6}) {
    TestDirectorSource source;
    Director director(source);
    source.counters.moves = 30;
    director.state().last_square_offer_move = 30 - gap;
    director.state().recent_lost_spaces = {{SQUARE3, 28}, {22, 29}};
    const std::vector<int> targets = director._recent_unlock_targets(board);
    EXPECT_EQ(std::count(targets.begin(), targets.end(), SQUARE3), gap >= 6 ? 1 : 0);
    EXPECT_EQ(std::count(targets.begin(), targets.end(), 22), 1);
  }
  // A lost shape is forgotten after six moves.
  TestDirectorSource source;
  Director director(source);
  source.counters.moves = 40;
  director.state().recent_lost_spaces = {{22, 33}, {23, 34}};
  const std::vector<int> targets = director._recent_unlock_targets(board);
  EXPECT_EQ(targets, std::vector<int>{23});
  EXPECT_FALSE(director.state().recent_lost_spaces.contains(22));
}

TEST(DirectorRhythm, TheRoundResetLeavesBothSpacingsSatisfied) {
  TestDirectorSource source;
  Director director(source);
  director.state().last_square_offer_move = 40;
  director.state().rhythm_last_rebuild_move = 40;
  director.state().opening_expected_mask = 77;
  director.reset_round();
  EXPECT_EQ(director.state().last_square_offer_move, -12);
  EXPECT_EQ(director.state().rhythm_last_rebuild_move, -100);
  EXPECT_EQ(director.state().opening_expected_mask, 77u);  // kept across rounds
  // The first deal of a round on the empty board owes a build deal.
  director._rhythm_begin_batch(0);
  EXPECT_TRUE(director.state().rhythm_build);
  EXPECT_EQ(director.state().rhythm_last_rebuild_move, 0);
}

}  // namespace
