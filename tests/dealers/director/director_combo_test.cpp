// The combo guard: the window deadline, reordered witnesses, clear options, the reserved
// finisher, and no effect without a combo.

#include <gtest/gtest.h>

#include "dealers/director/director.hpp"
#include "director_test_source.hpp"

namespace {

using namespace director;
using director_test::rows;
using director_test::TestDirectorSource;

// Steps are added in placement order, and that order is what these tests vary: the same pieces on
// the same cells can keep a combo or lose it depending on when the clear comes.
DirectorPlan trio(std::initializer_list<std::pair<int, board::Origin>> steps) {
  DirectorPlan plan;
  for (const auto& [id, origin] : steps) plan.add_step(id, origin);
  return plan;
}

// Row 0 holds four blocks; the lying four-cell bar at (4, 0) clears it.
const board::BoardMask kHalfRow = rows({"####"});
// The three plans share their pieces and cells. Only id 3 touches row 0, while 16 and 17 lie in
// the rows from 5 down, so the plans differ only in whether the clear is the first, second or
// third placement.
const DirectorPlan kClearsFirst = trio({{3, {4, 0}}, {16, {0, 5}}, {17, {7, 5}}});
const DirectorPlan kClearsSecond = trio({{16, {0, 5}}, {3, {4, 0}}, {17, {7, 5}}});
const DirectorPlan kClearsLast = trio({{16, {0, 5}}, {17, {7, 5}}, {3, {4, 0}}});

TEST(DirectorCombo, TheDeadlineShrinksWithThePlacementsSinceTheLastClear) {
  struct Case {
    int gap;
    int first;
    int second;
  };
  // The result is the position of the clearing placement counted from 1, or 0 when it comes too
  // late. A clear in second place still counts at gap 2 but not at gap 3, while a clear in first
  // place counts at each gap listed, up to 6.
  for (const Case c : {Case{0, 1, 2}, Case{2, 1, 2}, Case{3, 1, 0}, Case{4, 1, 0}, Case{6, 1, 0}}) {
    TestDirectorSource source;
    source.gap = c.gap;
    Director director(source);
    EXPECT_EQ(director._combo_plan_deadline(kHalfRow, kClearsFirst), c.first) << c.gap;
    EXPECT_EQ(director._combo_plan_deadline(kHalfRow, kClearsSecond), c.second) << c.gap;
  }
  TestDirectorSource source;
  Director director(source);
  // On an empty board the bar fills only four cells of row 0, so no line clears and the result is
  // 0 even with the default gap.
  EXPECT_EQ(director._combo_plan_deadline(0, trio({{16, {0, 5}}, {17, {7, 5}}, {3, {0, 0}}})), 0);
}

TEST(DirectorCombo, AReorderedWitnessClearsInTimeAndEndsOnTheSameBoard) {
  TestDirectorSource source;
  source.gap = 3;
  Director director(source);
  const DirectorPlan reordered = director._combo_reorder_witness(kHalfRow, kClearsLast);
  ASSERT_FALSE(reordered.empty());
  // The bar moves to the front and the other two keep their relative order.
  EXPECT_EQ(reordered.ids, (std::vector<int>{3, 16, 17}));
  EXPECT_EQ(director._combo_plan_deadline(kHalfRow, reordered), 1);
  EXPECT_TRUE(director._verify_trio_solution(kHalfRow, reordered));
  // Neither of the other pieces touches row 0 or completes a line, so clearing that row earlier
  // leaves the same blocks behind.
  EXPECT_EQ(director._director_describe_plan(kHalfRow, reordered).final_mask,
            director._director_describe_plan(kHalfRow, kClearsLast).final_mask);
  // A witness that already keeps the combo stays as it is; one without a clear cannot.
  EXPECT_EQ(director._combo_reorder_witness(kHalfRow, kClearsFirst).ids, kClearsFirst.ids);
  EXPECT_TRUE(director._combo_reorder_witness(0, kClearsLast).empty());
}

TEST(DirectorCombo, ClearOptionsFillEveryHoleOfALineWithFiveHolesAtMost) {
  TestDirectorSource source;
  Director director(source);
  ComboSearchContext context;
  // Two blocks leave six holes in row 0, one more than the limit. The second argument matches the
  // number of empty cells in each call: 62, 61 and 58.
  EXPECT_TRUE(director._combo_clear_options(rows({"##"}), 62, {}, context).empty());
  const board::BoardMask five_holes = rows({"###"});
  const std::vector<ClearOption> options =
      director._combo_clear_options(five_holes, 61, {}, context);
  ASSERT_EQ(options.size(), 1u);
  EXPECT_EQ(options[0].index, BAR5_HORIZONTAL);
  EXPECT_EQ(options[0].origin, (board::Origin{3, 0}));
  EXPECT_EQ(options[0].lines, 1);
  EXPECT_EQ(options[0].board, 0u);
  // Two holes: every option covers both, best first, six at most.
  const board::BoardMask two_holes = rows({"######"});
  const std::vector<ClearOption> many = director._combo_clear_options(two_holes, 58, {}, context);
  ASSERT_FALSE(many.empty());
  EXPECT_LE(many.size(), 6u);
  for (std::size_t i = 0; i < many.size(); ++i) {
    EXPECT_GE(many[i].lines, 1);
    // Shifting the shape's base mask by the index of its origin gives the cells it covers, which
    // must include both holes, (6, 0) and (7, 0).
    const board::BoardMask placed =
        director.shape_data(many[i].index).base_mask << board::cell_index(many[i].origin.x,
                                                                           many[i].origin.y);
    EXPECT_EQ(placed & rows({"......##"}), rows({"......##"}));
    if (i > 0) {
      EXPECT_GE(many[i - 1].rating, many[i].rating);
    }
  }
}

TEST(DirectorCombo, WithoutAComboTheGuardChangesNothingAndDrawsNothing) {
  TestDirectorSource source;
  Director director(source);
  const std::uint64_t before = source.rng.get_state();
  // The first candidate clears only with its last piece, so an active guard could reorder it.
  // Without a combo both must come back in the same order with their ids untouched.
  const std::vector<DirectorPlan> candidates = {kClearsLast, kClearsSecond};
  const std::vector<DirectorPlan> guarded =
      director._combo_guard_candidates(kHalfRow, candidates, 1);
  ASSERT_EQ(guarded.size(), 2u);
  EXPECT_EQ(guarded[0].ids, kClearsLast.ids);
  EXPECT_EQ(guarded[1].ids, kClearsSecond.ids);
  EXPECT_EQ(source.rng.get_state(), before);
}

TEST(DirectorCombo, KeepsOnlyTheCandidatesThatKeepTheCombo) {
  TestDirectorSource source;
  source.combo = 2;
  source.gap = 3;
  Director director(source);
  // The first candidate places three small pieces that complete no line, so it is dropped. The
  // second clears too late at gap 3 but survives because it can be reordered to clear first.
  const std::vector<DirectorPlan> guarded = director._combo_guard_candidates(
      kHalfRow, {trio({{16, {0, 5}}, {17, {7, 5}}, {16, {0, 6}}}), kClearsLast}, 1);
  ASSERT_EQ(guarded.size(), 1u);
  EXPECT_EQ(director._combo_plan_deadline(kHalfRow, guarded[0]), 1);
}

TEST(DirectorCombo, AfterAClearingPlacementACandidateWithAFollowUpGetsTheFinisher) {
  // The candidate leaves row 0 two cells short: the next deal's first piece can clear it.
  const DirectorPlan leaves_gap = trio({{3, {0, 0}}, {16, {4, 0}}, {17, {0, 3}}});
  int hinted = 0;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    TestDirectorSource source(seed);
    source.combo = 2;
    source.gap = 0;
    source.counters.moves = 10;
    Director director(source);
    const std::vector<DirectorPlan> guarded =
        director._combo_guard_candidates(0, {leaves_gap, leaves_gap}, 1);
    if (director.state().director_combo_attempt_after == 0) continue;  // the draw declined
    ++hinted;
    // Two identical candidates go in and only the one carrying the hint comes out.
    ASSERT_EQ(guarded.size(), 1u);
    ASSERT_TRUE(guarded[0].combo_hint.has_value());
    const board::BoardMask expected = *director._director_describe_plan(0, leaves_gap).final_mask;
    // The expected board is the one left after the candidate's three pieces, so the hint is a move
    // for the following deal and is replayed on that board below.
    EXPECT_EQ(guarded[0].combo_expected, expected);
    const board::RouteStep& hint = *guarded[0].combo_hint;
    EXPECT_GE(board::sim_place_and_clear(expected, director.shape_data(hint.id), {hint.x, hint.y})
                  .cleared_lines,
              1);
    // With the move counter at 10, 13 lies three moves ahead, as many as the trio has pieces.
    EXPECT_EQ(director.state().director_combo_attempt_after, 13);
  }
  // More than half of the twelve seeds must reach the hint; otherwise the loop could pass with the
  // draw declining each time.
  EXPECT_GT(hinted, 6);
}

}  // namespace
