// The relief accent tile's colour, and the clarity band's edges.

#include "themes/shared/tile_render_color.hpp"

#include <gtest/gtest.h>

#include "themes/shared/background_clarity.hpp"

namespace themes {
namespace {

TEST(TileRenderColor, AReliefAccentTakesTheOrangeInkAtTheBrightnessOfItsColour) {
  const Color ink = RELIEF_ACCENT_INK;
  struct Case {
    Color color;
    float shade;
  };
  // Luminance over 0.94, kept between 0.40 and 1.08 of the ink.
  for (const Case& c : {Case{Color(0.5f, 0.5f, 0.5f, 0.8f), 0.5f / 0.94f},
                        Case{Color(0.05f, 0.05f, 0.05f, 1.0f), 0.40f},
                        Case{Color(1, 1, 1, 1), 1.0f / 0.94f}, Case{Color(2, 2, 2, 1), 1.08f}}) {
    const Color got = tile_render_color(true, true, c.color);
    EXPECT_NEAR(got.r, ink.r * c.shade, 1e-5f);
    EXPECT_NEAR(got.g, ink.g * c.shade, 1e-5f);
    EXPECT_NEAR(got.b, ink.b * c.shade, 1e-5f);
    EXPECT_FLOAT_EQ(got.a, c.color.a);
  }
  const Color blue = rgb(0x2060F0);
  EXPECT_EQ(tile_render_color(false, true, blue), blue);
  EXPECT_EQ(tile_render_color(true, false, blue), blue);
}

TEST(BackgroundClarity, TheBandNeverBeginsAboveTheBoardAndKeepsItsSpan) {
  // A tray far below: the band sits 170 and 28 units above its top.
  ClarityHeights h = clarity_heights(300, 1100);
  EXPECT_FLOAT_EQ(h.upper, 930);
  EXPECT_FLOAT_EQ(h.lower, 1072);
  // A tray close under the board: never above 594 and 608 below the board's top.
  h = clarity_heights(300, 940);
  EXPECT_FLOAT_EQ(h.upper, 894);
  EXPECT_FLOAT_EQ(h.lower, 912);
  // An end too close to the start moves down to the minimum span.
  EXPECT_EQ(clarity_band(0.70f, 0.71f), (engine::Vector2{0.70f, 0.70f + CLARITY_MIN_SPAN}));
  EXPECT_EQ(clarity_band(0.70f, 0.80f), (engine::Vector2{0.70f, 0.80f}));
}

}  // namespace
}  // namespace themes
