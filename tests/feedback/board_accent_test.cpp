/*
 * Advances the board accent model by hand and inspects the shapes it wants drawn. celebrate()
 * starts the rim flash and close_board() the falling line; tick() moves either forward, and
 * marks() returns the picture for the current age, so it is fetched again after a tick.
 */
#include "feedback/board_accent_model.hpp"

#include <gtest/gtest.h>

namespace {

using feedback::BoardAccentModel;
using feedback::Vector2;

const feedback::Color ACCENT{1.0f, 0.5f, 0.2f, 1.0f};

TEST(BoardAccent, IdleDrawsNothing) {
  BoardAccentModel accent;
  EXPECT_FALSE(accent.animating());
  EXPECT_TRUE(accent.marks().empty());
}

TEST(BoardAccent, FlashRunsItsSparksRoundTheRimForOneSecond) {
  BoardAccentModel accent;
  accent.celebrate(ACCENT);
  auto marks = accent.marks();
  ASSERT_EQ(marks.rims.size(), 2u);
  // The 590 unit board grown by 8 on each side: 590 + 16 = 606.
  EXPECT_EQ(marks.rims[1].rect, engine::Rect2(-8, -8, 606, 606));
  ASSERT_EQ(marks.discs.size(), 8u);
  EXPECT_EQ(marks.discs[0].center, Vector2(-8, -8));
  // A side takes 0.25 s, so a spark has moved 606 / 2 = 303, from -8 to 295.
  accent.tick(0.125);  // half a side
  marks = accent.marks();
  EXPECT_NEAR(marks.discs[0].center.x, 295.0f, 1e-3f);
  EXPECT_NEAR(marks.discs[2].center.y, -8.0f + 303.0f, 1e-3f);
  accent.tick(0.5);
  accent.celebrate(ACCENT);  // restarts from the beginning
  EXPECT_DOUBLE_EQ(accent.state().age, 0.0);
  accent.tick(1.0);
  EXPECT_FALSE(accent.animating());
  EXPECT_TRUE(accent.marks().empty());
}

TEST(BoardAccent, GameOverSweepFallsFromTopToBottomWhileFading) {
  BoardAccentModel accent;
  accent.close_board(ACCENT);
  EXPECT_FLOAT_EQ(accent.marks().lines.at(0).from.y, 0.0f);
  accent.tick(0.21);
  // Half of the 0.42 s sweep is over, but the line slows as it falls: 1 - 0.5 * 0.5 = 0.75.
  EXPECT_FLOAT_EQ(accent.marks().lines.at(0).from.y, 590.0f * 0.75f);
  accent.tick(0.21);
  const auto marks = accent.marks();
  EXPECT_FLOAT_EQ(marks.lines.at(0).from.y, 590.0f);
  EXPECT_LT(marks.lines[0].color.a, 0.14f);
  accent.reset();
  EXPECT_TRUE(accent.marks().empty());
}

}  // namespace
