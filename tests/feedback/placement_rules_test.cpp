// The look figures of the placement juice and the game-over fill's plan.

#include <gtest/gtest.h>

#include "feedback/gameover_fill_plan.hpp"
#include "feedback/placement_juice_rules.hpp"

namespace feedback {
namespace {

// In each case the two squash factors add up to 2, so the tile loses as much height as it gains in
// width: 1.12 wide goes with 0.88 high. The return time varies on its own, from 0.12 to 0.26 s.
TEST(PlacementJuiceRules, TheSettleSquashByLook) {
  struct Case {
    int look;
    Vector2 squash;
    double back;
  };
  for (const Case& c : {Case{-1, {1.085f, 0.915f}, 0.12}, Case{0, {1.12f, 0.88f}, 0.12},
                        Case{1, {1.055f, 0.945f}, 0.12}, Case{2, {1.09f, 0.91f}, 0.17},
                        Case{3, {1.14f, 0.86f}, 0.22}, Case{8, {1.12f, 0.88f}, 0.26},
                        Case{10, {1.025f, 0.975f}, 0.19}, Case{12, {1.085f, 0.915f}, 0.12}}) {
    SCOPED_TRACE(c.look);
    EXPECT_EQ(settle_squash(c.look).squash, c.squash);
    EXPECT_DOUBLE_EQ(settle_squash(c.look).return_time, c.back);
  }
  // Squash, stretch and return: a quarter second on most looks.
  EXPECT_NEAR(SETTLE_SQUASH_TIME + SETTLE_STRETCH_TIME + settle_squash(0).return_time, 0.25, 1e-9);
}

TEST(PlacementJuiceRules, TheCeramicClearLightCentresOnTheClearedCellsAndGrowsWithTheCombo) {
  const CeramicClearLight light = ceramic_clear_light({{0, 0}, {100, 40}}, {999, 999}, 1);
  // The centre is the mean of the cleared points, ((0 + 100) / 2, (0 + 40) / 2). The second
  // argument is used only when there are no points.
  EXPECT_EQ(light.center, Vector2(50, 20));
  EXPECT_EQ(ceramic_clear_light({}, {999, 999}, 1).center, Vector2(999, 999));
  EXPECT_NEAR(light.strength, 0.10f, 0.005f);
  EXPECT_NEAR(ceramic_clear_light({}, {}, 8).strength, 0.18f, 0.005f);
  EXPECT_NEAR(ceramic_clear_light({}, {}, 16).strength, 0.24f, 0.005f);
  // The growth flattens with the combo: 0.08 over the first seven steps, 0.06 over the next eight,
  // and even a combo of 500 stays below 0.33.
  EXPECT_LT(ceramic_clear_light({}, {}, 500).strength, 0.33f);
}

TEST(GameOverFillPlan, OneTileForEveryEmptyCellRowByRowInThePalettesCycle) {
  // Subtracting 1 from bit 16 sets bits 0 to 15, the 16 cells of two rows, which leaves 64 - 16 =
  // 48 tiles starting at cell 16.
  const board::BoardMask top_rows = (board::BoardMask{1} << 16) - 1;  // rows 0 and 1 full
  const std::vector<FillTile> tiles = gameover_fill_plan(top_rows, 3);
  ASSERT_EQ(tiles.size(), 48u);
  EXPECT_EQ(tiles.front().cell, 16);
  for (const FillTile& t : tiles) {
    const int row = t.cell / 8;
    const int column = t.cell % 8;
    // Columns share a colour in pairs and each row shifts the cycle by one: cells 16 and 17 give
    // (0 + 2) % 3 = 2, cell 18 gives (1 + 2) % 3 = 0.
    EXPECT_EQ(t.palette_index, (column / 2 + row) % 3);
    EXPECT_DOUBLE_EQ(t.delay, row * 0.048 + column * 0.004);
  }
  EXPECT_DOUBLE_EQ(tiles.back().delay, 0.364);  // cell 63, grown 0.15 s later
  EXPECT_TRUE(gameover_fill_plan(~board::BoardMask{0}, 5).empty());
}

}  // namespace
}  // namespace feedback
