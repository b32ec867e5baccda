// The clear wipe's schedule and poses: lane onsets, which sweep takes a crossing cell, the
// brightness by line count, a block's press, flash and sink over its local time (never out to
// a neighbour's well), the rim glow and the streak's run along its lane.

#include "themes/graphit/toybox_wipe_plan.hpp"

#include "themes/graphit/toybox_rules.hpp"

#include <gtest/gtest.h>

namespace themes::toybox {
namespace {

TEST(ToyboxWipePlan, OneRowSweepsLeftToRight) {
  const WipePlan plan = plan_clear_wipe(board::lines_cleared({2}, {}), 1.2f);
  ASSERT_EQ(plan.lanes.size(), 1u);
  EXPECT_NEAR(plan.lanes[0].onset, 0.080, 1e-9);
  ASSERT_EQ(plan.entries.size(), 8u);
  const double onsets[] = {0.080, 0.126, 0.171, 0.217, 0.263, 0.309, 0.354, 0.400};
  for (int c = 0; c < 8; ++c) {
    const WipeEntry& entry = plan.entries[std::size_t(c)];
    EXPECT_NEAR(entry.onset, onsets[c], 6e-4) << "column " << c;
    EXPECT_FALSE(entry.vertical);
    EXPECT_FLOAT_EQ(entry.center.x, float(c) * 74 + 36);
    EXPECT_FLOAT_EQ(entry.center.y, 2 * 74 + 36);
  }
}

TEST(ToyboxWipePlan, ACrossingCellLeavesWithTheEarlierSweepAndATieGoesToTheRow) {
  // Row 3 and column 5: the shared cell goes down the column at 0.235 s, not along the row at
  // 0.309 s.
  const WipePlan crossing = plan_clear_wipe(board::lines_cleared({3}, {5}), 1.2f);
  ASSERT_EQ(crossing.entries.size(), 15u);
  const WipeEntry& shared = crossing.entries[3 * 0 + 5];
  EXPECT_EQ(shared.cell, 29);
  EXPECT_TRUE(shared.vertical);
  EXPECT_NEAR(shared.onset, 0.235, 6e-4);
  // Row 0 and column 0 reach their shared corner together: the row takes it.
  const WipePlan tie = plan_clear_wipe(board::lines_cleared({0}, {0}), 1.2f);
  EXPECT_EQ(tie.entries[0].cell, 0);
  EXPECT_FALSE(tie.entries[0].vertical);
  EXPECT_NEAR(tie.entries[0].onset, 0.080, 1e-9);
}

TEST(ToyboxWipePlan, TheFourthAndLaterLanesShareOneOnsetAndTheLastBlockSinksInTime) {
  const WipePlan plan = plan_clear_wipe(board::lines_cleared({1, 6}, {0, 3, 7}), 1.2f);
  ASSERT_EQ(plan.lanes.size(), 5u);
  const double onsets[] = {0.080, 0.098, 0.116, 0.134, 0.134};
  for (std::size_t k = 0; k < 5; ++k) EXPECT_NEAR(plan.lanes[k].onset, onsets[k], 1e-9) << k;
  EXPECT_FALSE(plan.lanes[1].vertical);
  EXPECT_TRUE(plan.lanes[2].vertical);
  EXPECT_EQ(plan.lanes[4].index, 7);
  double last = 0.0;
  for (const WipeEntry& entry : plan.entries) last = std::max(last, entry.onset);
  EXPECT_LE(last + CLEAR_SINK_TIME, CLEAR_TIME);
  EXPECT_FLOAT_EQ(plan.brightness, 1.0f);
}

TEST(ToyboxWipePlan, BrightnessRisesWithTheLines) {
  EXPECT_NEAR(plan_clear_wipe(board::lines_cleared({0}, {}), 1.2f).brightness, 0.828f, 1e-5f);
  EXPECT_NEAR(plan_clear_wipe(board::lines_cleared({0, 1}, {}), 1.2f).brightness, 0.936f, 1e-5f);
  EXPECT_FLOAT_EQ(plan_clear_wipe(board::lines_cleared({0, 1, 2}, {}), 1.2f).brightness, 1.0f);
  EXPECT_FLOAT_EQ(plan_clear_wipe(board::lines_cleared({0}, {}), 0.0f).brightness, 0.0f);
}

TEST(ToyboxWipePlan, StreakTintLeansTowardCream) {
  const Color fallback = wipe_tint(std::nullopt);
  const Color expected = Color::hex_rgb(0xFFC954).lerp(Color::hex_rgb(0xFFF0C8), 0.52f);
  EXPECT_EQ(fallback, expected);
  EXPECT_EQ(wipe_tint(Color::hex_rgb(0x00AAEE)),
            Color::hex_rgb(0x00AAEE).lerp(Color::hex_rgb(0xFFF0C8), 0.52f));
}

TEST(ToyboxWipePose, ABlockFlashesIsPressedAndSinksAfterItsOnset) {
  const Vector2 center{36, 36};
  // Long before its onset it rests at full size and lightness.
  const BlockPose before = block_pose(-0.2);
  EXPECT_EQ(before.press, 0.0f);
  EXPECT_EQ(before.highlight, 0.0f);
  const engine::Rect2 rest = block_rect(center, before);
  EXPECT_FLOAT_EQ(rest.size.x, 78.0f);
  EXPECT_FLOAT_EQ(rest.position.y, -3.0f);
  EXPECT_FLOAT_EQ(block_lightness(before, 1.0f, 1.2f), 1.0f);
  // The flash peaks 12 ms before the onset, above the art's own brightness.
  const BlockPose flash = block_pose(-0.012);
  EXPECT_FLOAT_EQ(flash.highlight, 1.0f);
  EXPECT_GT(block_lightness(flash, 1.0f, 1.2f), 1.6f);
  // Fully pressed and not yet sinking: 68 x 54, 10 units down, darkened by 0.276.
  const BlockPose pressed = block_pose(0.095);
  EXPECT_FLOAT_EQ(pressed.press, 1.0f);
  const engine::Rect2 squashed = block_rect(center, pressed);
  EXPECT_NEAR(squashed.size.x, 68.0f * (1.0f - 0.16f * pressed.sink), 1e-4f);
  EXPECT_NEAR(squashed.get_center().y, 46.0f, 1e-4f);
  EXPECT_NEAR(block_lightness(block_pose(0.06), 1.0f, 1.2f), 1.0f - block_pose(0.06).press * 0.276f,
              1e-5f);
  EXPECT_NEAR(block_lightness(block_pose(0.06), 1.0f, 3.0f), 1.0f - block_pose(0.06).press * 0.38f,
              1e-5f);
  // Gone at 0.145 s; the well has faded by 0.19 s.
  EXPECT_FLOAT_EQ(block_pose(0.145).sink, 1.0f);
  EXPECT_FLOAT_EQ(block_pose(0.19).depth_flash, 0.0f);
  EXPECT_GT(block_pose(0.12).depth_flash, 0.0f);
}

// The wipe draws every well before every block: that keeps the picture only while no block
// reaches a neighbouring cell's well (70 square, 74 from its centre) at any moment of its pose.
TEST(ToyboxWipePose, ABlockNeverReachesANeighboursWell) {
  const Vector2 center{36, 36};
  const engine::Rect2 cell_reach{center - Vector2{74 - 35, 74 - 35}, {2 * (74 - 35), 2 * (74 - 35)}};
  for (double t = -0.3; t <= 0.3; t += 0.001) {
    EXPECT_TRUE(cell_reach.encloses(block_rect(center, block_pose(t)))) << t;
  }
}

TEST(ToyboxWipePose, RimGlowsOnceAtTheStart) {
  EXPECT_EQ(rim_hit(0.0), 0.0f);
  EXPECT_FLOAT_EQ(rim_hit(0.04), 1.0f);
  EXPECT_GT(rim_hit(0.15), 0.0f);
  EXPECT_EQ(rim_hit(0.25), 0.0f);
}

TEST(ToyboxWipePose, StreakCrossesTheBoardThenItsTailCatchesUp) {
  Streak streak;
  EXPECT_FALSE(streak_at(0.0, 1.0f, streak));
  EXPECT_FALSE(streak_at(0.39, 1.0f, streak));
  ASSERT_TRUE(streak_at(0.16, 1.0f, streak));
  EXPECT_NEAR(streak.to, 295.0f, 1e-3f);
  EXPECT_NEAR(streak.from, 179.0f, 1e-3f);
  EXPECT_FLOAT_EQ(streak.opacity, 1.0f);
  ASSERT_TRUE(streak_at(0.01, 0.8f, streak));
  EXPECT_FLOAT_EQ(streak.from, 0.0f);
  EXPECT_LT(streak.opacity, 0.8f);
  // At the far end the tail closes on the tip while it fades; nothing is left at 0.383 s.
  ASSERT_TRUE(streak_at(0.383, 1.0f, streak));
  EXPECT_FLOAT_EQ(streak.to, 590.0f);
  EXPECT_NEAR(streak.to - streak.from, 0.0f, 1.5f);
  EXPECT_LT(streak.opacity, 0.05f);
}

}  // namespace
}  // namespace themes::toybox
