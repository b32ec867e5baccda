// Shape picks, constructed trios, the near-line score and the rescue trio.

#include <algorithm>

#include <gtest/gtest.h>

#include "dealers/director/director.hpp"
#include "director_cases.hpp"
#include "director_test_source.hpp"

namespace {

using namespace director;
using director_test::rows;
using director_test::TestDirectorSource;

// Counts both orientations together, because the limit of two applies to five-cell bars as a group
// and not to each id.
int bars(const std::vector<int>& ids) {
  return int(std::count_if(ids.begin(), ids.end(),
                           [](int id) { return id == BAR5_HORIZONTAL || id == BAR5_VERTICAL; }));
}

TEST(DirectorPicks, NeverAThirdCopyNorAThirdFiveCellBar) {
  TestDirectorSource source;
  Director director(source);
  // Two bars picked: no bar is drawn again; one id picked twice is never drawn again.
  for (int draw = 0; draw < 300; ++draw) {
    // One bar of each orientation: neither id has reached two copies, so only the shared bar limit
    // can exclude them here.
    const std::vector<int> two_bars = {BAR5_HORIZONTAL, BAR5_VERTICAL};
    const std::optional<ShapePick> pick = director._pick_shape_for_plan(0, 0, 3, two_bars, 2);
    ASSERT_TRUE(pick);
    EXPECT_NE(pick->index, BAR5_HORIZONTAL);
    EXPECT_NE(pick->index, BAR5_VERTICAL);
    const std::vector<int> twice = {16, 16};
    EXPECT_NE(director._pick_shape_for_plan(0, 0, 3, twice, 2)->index, 16);
  }
  for (const director_test::Case& c : director_test::random_cases(300, 91)) {
    source.board = c.board;
    source.counters.moves = c.moves;
    // The move count doubles as a source of variety: its remainder by 5 gives difficulties 0 to 4,
    // and every multiple of 3 switches on the last argument.
    const DirectorPlan plan = director._construct_trio(c.board, c.moves % 5, c.moves % 3 == 0);
    // Finding no trio is an allowed result on a random board; only trios that were built are held
    // to the rules.
    if (plan.empty()) continue;
    for (int id : plan.ids) EXPECT_LE(board::same_shape_count(plan.ids, id), 2);
    EXPECT_LE(bars(plan.ids), 2);
    EXPECT_TRUE(director._verify_trio_solution(c.board, plan));
  }
}

TEST(DirectorPicks, LowDifficultyNeverCountsABlockedPiece) {
  TestDirectorSource source;
  Director director(source);
  int trios = 0;
  for (const director_test::Case& c : director_test::random_cases(200, 5)) {
    for (int difficulty : {0, 1}) {
      const DirectorPlan plan = director._construct_trio(c.board, difficulty);
      if (plan.empty()) continue;
      ++trios;
      // At difficulties 0 and 1 each piece must already have a place on the starting board,
      // without waiting for an earlier step to make room.
      EXPECT_EQ(plan.forced, 0);
    }
  }
  // Of the 400 attempts more than 100 must give a trio, so the check above cannot pass merely
  // because every plan was empty.
  EXPECT_GT(trios, 100);
}

TEST(DirectorPicks, OriginChoiceOnAnEmptyWarmUpBoardIsItsRandomPartAlone) {
  TestDirectorSource source;
  Director director(source);
  // With no clear in reach the rating is the draw alone: the chosen origin is the one whose
  // draw was highest, earliest on a tie.
  const board::OriginList origins = board::sim_legal_origins(0, director.shape_data(7));
  // A copy of the generator taken before the call, so the test can repeat the same draws without
  // moving the director's own generator.
  engine::Rng replay = source.rng;
  int expected = 0;
  // Lies below the lowest possible draw of 0, so the first origin is always taken; the strict
  // comparison then keeps the earlier origin on a tie.
  double best = -1.0;
  for (int i = 0; i < origins.size(); ++i) {
    const double draw = replay.randf_range(0.0, 6.0);
    if (draw > best) {
      best = draw;
      expected = i;
    }
  }
  const std::optional<PlannedOrigin> chosen = director._pick_planned_origin(0, 7, origins, 0);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->origin, origins[expected]);
  // Equal states mean that the pick drew exactly once per origin and nothing more.
  EXPECT_EQ(source.rng.get_state(), replay.get_state());
  // With no origins to choose from, the answer is an empty optional.
  EXPECT_FALSE(director._pick_planned_origin(0, 7, board::OriginList{}, 0));
}

TEST(DirectorNearLine, CountsNineForSevenAndThreeForSix) {
  // Row 0 holds 7 blocks, column 7 holds 6 (one of them in row 0); no other line above 5.
  const board::BoardMask board =
      rows({"#######.", ".......#", ".......#", ".......#", ".......#", ".......#", ".......#"});
  // Row 0 gives 9 and column 7 gives 3, which makes 12; the other rows and columns hold at most
  // one block and add nothing.
  EXPECT_EQ(Director::_sim_near_line_score(board), 12.0);
  EXPECT_EQ(Director::_sim_near_line_score(0), 0.0);
}

// A checkerboard with four blocks taken out (28 blocks), and with a fifth out (27): no line
// is full, dominoes fit, and the large pieces do not.
board::BoardMask sparse_checkerboard(bool fifth_out) {
  board::BoardMask board = 0;
  for (int i = 0; i < 64; ++i) {
    if ((i % 8 + i / 8) % 2 == 1) board |= board::cell_bit(i);
  }
  // All of these cells are blocks of the checkerboard, so each removal lowers the count by one,
  // from 32 to 28. Each also joins a cell to its four empty neighbours, and that is where the
  // dominoes fit.
  for (const board::Cell cell : {board::Cell{1, 2}, board::Cell{5, 2}, board::Cell{2, 5},
                                 board::Cell{6, 5}}) {
    board &= ~board::cell_bit(board::cell_index(cell.x, cell.y));
  }
  if (fifth_out) board &= ~board::cell_bit(board::cell_index(3, 6));
  return board;
}

TEST(DirectorRescue, NeedsACrowdedBoardForItsDifficulty) {
  // Pins the two block counts, since the test is about the step from 27 to 28.
  ASSERT_EQ(std::popcount(sparse_checkerboard(true)), 27);
  ASSERT_EQ(std::popcount(sparse_checkerboard(false)), 28);
  for (int difficulty = 0; difficulty <= 4; ++difficulty) {
    TestDirectorSource source;
    Director director(source);
    EXPECT_TRUE(director._construct_rescue_trio(sparse_checkerboard(true), difficulty).empty());
    // The log line tells whether a rescue puzzle was found, so the refusal is checked both in the
    // plan and in the log.
    EXPECT_FALSE(source.logged("RETTUNGS-PUZZLE"));
  }
  for (int difficulty = 0; difficulty <= 4; ++difficulty) {
    TestDirectorSource source;
    Director director(source);
    director._construct_rescue_trio(sparse_checkerboard(false), difficulty);
    // One comparison covers both directions: at 28 blocks the puzzle must appear at difficulty 4
    // and must not appear at 0 to 3.
    EXPECT_EQ(source.logged("RETTUNGS-PUZZLE"), difficulty == 4) << difficulty;
  }
}

TEST(DirectorRescue, TheBlockedPieceFitsOnlyAfterBothSupportsAndAClear) {
  int found = 0;
  for (const director_test::Case& c : director_test::random_cases(400, 17, 34, 46)) {
    TestDirectorSource source;
    Director director(source);
    const DirectorPlan plan = director._construct_rescue_trio(c.board, 4);
    if (plan.empty()) continue;
    ++found;
    ASSERT_EQ(plan.size(), 3);
    // The plan names the blocked piece by its shape id, and that piece has to be the last one
    // played.
    const int piece = *plan.blocked;
    EXPECT_EQ(plan.ids[2], piece);
    EXPECT_GE(director.shape_cells(piece), 4);
    const board::ShapeData& blocked = director.shape_data(piece);
    EXPECT_FALSE(board::sim_first_legal_origin(c.board, blocked).found);
    // Replays the two supports one at a time, each on the board the previous one left, to see
    // exactly when the blocked piece gets its room.
    const board::SimPlacement first =
        board::sim_place_and_clear(c.board, director.shape_data(plan.ids[0]), plan.solution[0]);
    // The first support alone must not free the piece, otherwise the second would not be needed.
    EXPECT_FALSE(board::sim_first_legal_origin(first.board, blocked).found);
    const board::SimPlacement second =
        board::sim_place_and_clear(first.board, director.shape_data(plan.ids[1]), plan.solution[1]);
    EXPECT_GE(second.cleared_lines, 1);
    const board::OriginProbe probe = board::sim_first_legal_origin(second.board, blocked);
    ASSERT_TRUE(probe.found);
    // The planned origin is the first legal one the probe finds, so the two must agree exactly.
    EXPECT_EQ(probe.origin, plan.solution[2]);
    EXPECT_TRUE(director._verify_trio_solution(c.board, plan));
    EXPECT_TRUE(source.logged("RETTUNGS-PUZZLE gefunden | blockiertes Teil "));
  }
  // Boards without a puzzle are skipped, so a minimum number of finds keeps the checks in the loop
  // from going unused.
  EXPECT_GT(found, 10);
}

}  // namespace
