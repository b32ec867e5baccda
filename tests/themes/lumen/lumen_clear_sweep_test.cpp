/*
 * Checks the schedule that plan_clear_sweep derives from the cleared lines, a board-clear flag, a
 * note count, a beat and reduced motion. The tests build their lines with board::lines_cleared and
 * compare parts of the returned plan, such as cell delays and the transition, with hand-computed
 * seconds. Cells are keyed row * 8 + column, and the sweep's first cell lights at 0.105.
 */
#include <gtest/gtest.h>

#include "themes/lumen/clear_sweep.hpp"

namespace {

using themes::lumen::ClearSweep;
using themes::lumen::plan_clear_sweep;

TEST(LumenClearSweep, OneRowWithEightNotes) {
  const board::ClearResult row = board::lines_cleared({3}, {});
  const ClearSweep s = plan_clear_sweep(row, false, 8, 0.05, false);
  EXPECT_DOUBLE_EQ(s.step, 0.05);
  EXPECT_DOUBLE_EQ(s.hold, 0.0975);
  ASSERT_EQ(s.cells.size(), 8u);
  for (int column = 0; column < 8; ++column) {
    EXPECT_NEAR(s.delays.at(24 + column), 0.105 + 0.05 * column, 1e-12);
  }
  // The last cell starts at 0.105 + 7 * 0.05 = 0.455 and holds for 0.0975, so the sweep ends at
  // 0.5525.
  EXPECT_NEAR(s.transition, 0.5525, 1e-12);
  // A negative flash delay means the plan has no flash, as here, where the board is not cleared.
  EXPECT_LT(s.flash_delay, 0.0);
}

TEST(LumenClearSweep, StepAndHoldClampAtBothEnds) {
  const board::ClearResult row = board::lines_cleared({0}, {});
  struct Case {
    int notes;
    double beat;
    double step;
    double hold;
  };
  // The third case has a hold of 1.95 * 0.044 = 0.0858, just under the floor of 0.086. In the
  // last, zero notes give the shortest step although the beat alone exceeds the longest.
  const Case cases[] = {
      {1, 0.02, 0.041, 0.086},   // a very short phrase
      {40, 0.08, 0.066, 0.128},  // a very long one
      {8, 0.044, 0.044, 0.086},  // the hold of a short step clamps up
      {0, 0.08, 0.041, 0.086},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notes);
    const ClearSweep s = plan_clear_sweep(row, false, c.notes, c.beat, false);
    EXPECT_NEAR(s.step, c.step, 1e-12);
    EXPECT_NEAR(s.hold, c.hold, 1e-12);
    // These bounds are the two extremes of step and hold: 0.105 + 7 * 0.041 + 0.086 = 0.478 and
    // 0.105 + 7 * 0.066 + 0.128 = 0.695.
    EXPECT_GE(s.transition, 0.478 - 1e-9);
    EXPECT_LE(s.transition, 0.695 + 1e-9);
  }
}

TEST(LumenClearSweep, ReducedMotionStartsEveryCellAfterTheBlackout) {
  const board::ClearResult lines = board::lines_cleared({1}, {6});
  const ClearSweep s = plan_clear_sweep(lines, false, 8, 0.05, true);
  for (const auto& [cell, delay] : s.delays) EXPECT_DOUBLE_EQ(delay, 0.105) << cell;
  EXPECT_NEAR(s.transition, 0.105 + 0.0975, 1e-12);
  // A board clear still waits four steps and the whole flash.
  const ClearSweep board_clear = plan_clear_sweep(lines, true, 8, 0.05, true);
  EXPECT_DOUBLE_EQ(board_clear.flash_delay, 0.105);
  EXPECT_NEAR(board_clear.transition, 0.105 + 4 * 0.05 + 0.46, 1e-12);
}

TEST(LumenClearSweep, ARowAndAColumnCrossAtTheEarlierDistance) {
  const board::ClearResult lines = board::lines_cleared({2}, {5});
  const ClearSweep s = plan_clear_sweep(lines, false, 8, 0.05, false);
  // Eight cells of the row plus eight of the column, with the crossing cell listed once.
  EXPECT_EQ(s.cells.size(), 15u);
  EXPECT_NEAR(s.delays.at(2 * 8 + 5), 0.105 + 2 * 0.05, 1e-12);  // min(row 2, column 5)
  EXPECT_NEAR(s.delays.at(2 * 8 + 7), 0.105 + 7 * 0.05, 1e-12);  // row 2: its column
  EXPECT_NEAR(s.delays.at(6 * 8 + 5), 0.105 + 6 * 0.05, 1e-12);  // column 5: its row
  EXPECT_NEAR(s.delays.at(0 * 8 + 5), 0.105, 1e-12);
}

TEST(LumenClearSweep, ABoardClearSweepsByColumnAndFlashesFourStepsIn) {
  const board::ClearResult lines = board::lines_cleared({2}, {5});
  const ClearSweep s = plan_clear_sweep(lines, true, 8, 0.05, false);
  // This cell lies in row 6 and column 5. The plain clear above delays it by six steps, its row,
  // while a board clear goes by the column and delays it by five.
  EXPECT_NEAR(s.delays.at(6 * 8 + 5), 0.105 + 5 * 0.05, 1e-12);
  EXPECT_NEAR(s.delays.at(2 * 8 + 1), 0.105 + 1 * 0.05, 1e-12);
  EXPECT_NEAR(s.flash_delay, 0.105 + 4 * 0.05, 1e-12);
  EXPECT_NEAR(s.transition, 0.105 + 4 * 0.05 + 0.46, 1e-12);
  // Across all phrase lengths a board clear settles between 0.729 and 0.829 s.
  for (double beat : {0.001, 0.05, 1.0}) {
    const ClearSweep b = plan_clear_sweep(lines, true, 8, beat, false);
    EXPECT_GE(b.transition, 0.729 - 1e-9);
    EXPECT_LE(b.transition, 0.829 + 1e-9);
  }
}

}  // namespace
