/*
 * Pins the colours derived from two input colours, the shades a caption paint receives from one
 * tint, and the upward shift that keeps the combo parts clear of a title. The tests call the
 * palette functions with literal inputs, so nothing carries over between them.
 */
#include "board/combo_palette.hpp"

#include <gtest/gtest.h>

namespace board {
namespace {

using engine::Color;
using engine::Rect2;

TEST(ComboPaletteTest, ContrastingColour) {
  const Color grey = Color::hex_rgb(0x808080);
  const Color saturated = Color::from_hsv(0.9f, 0.95f, 0.8f);
  // The more saturated input supplies the hue, whatever its position: 0.9 plus a third of a turn
  // is 1.2333, which wraps to 0.23333. Saturation 0.95 comes down to 0.78.
  const Color light = ComboPalette::contrasting_color(grey, saturated, true, ComboPalette::TRIAD);
  EXPECT_NEAR(light.get_h(), 0.23333f, 1e-3f);
  EXPECT_NEAR(light.get_s(), 0.78f, 1e-3f);
  EXPECT_NEAR(light.get_v(), 0.64f, 1e-3f);
  const Color dark = ComboPalette::contrasting_color(Color::from_hsv(0.1f, 0.20f, 0.5f), grey,
                                                     false, ComboPalette::TRIAD);
  EXPECT_NEAR(dark.get_h(), 0.43333f, 1e-3f);
  EXPECT_NEAR(dark.get_s(), 0.45f, 1e-3f);
  EXPECT_NEAR(dark.get_v(), 1.0f, 1e-3f);
  EXPECT_EQ(dark.a, 1.0f);
  // Two greys have no hue to turn, so both shifts give the same fixed colour for a given
  // brightness flag.
  for (float shift : {0.0f, 0.5f}) {
    EXPECT_EQ(ComboPalette::contrasting_color(grey, grey, true, shift), Color::hex_rgb(0x51466D));
    EXPECT_EQ(ComboPalette::contrasting_color(grey, grey, false, shift), Color::hex_rgb(0xB7D9EF));
  }
}

TEST(ComboPaletteTest, ApplyKeepsMissingSideAndDepth) {
  const Color tint(0.5f, 0.2f, 0.8f);
  ComboPalette::CaptionPaint bare;
  ComboPalette::apply(bare, tint);
  EXPECT_EQ(bare.peach, tint);
  EXPECT_EQ(bare.cream, tint.lightened(0.37f));
  EXPECT_EQ(bare.coral, tint.darkened(0.18f));
  EXPECT_FALSE(bare.side_tint.has_value());
  EXPECT_FALSE(bare.depth.has_value());
  ComboPalette::CaptionPaint full;
  full.side_tint = Color();
  full.depth = Color();
  ComboPalette::apply(full, tint);
  EXPECT_EQ(full.side_tint, tint.darkened(0.37f));
  EXPECT_EQ(full.depth, tint.darkened(0.63f));
}

TEST(ComboPaletteTest, KeepAbove) {
  const Rect2 title(0, 100, 200, 50);
  const Rect2 none;
  struct Case {
    const char* what;
    Rect2 title, combo, number;
    float shift;
  };
  // The gap to hold is 8 units: a lower edge at 105 against a top of 100 needs 105 - (100 - 8) =
  // 13.
  const Case cases[] = {
      {"8 units clear", title, {0, 52, 80, 40}, {90, 60, 40, 30}, 0.0f},
      {"ends at the title's top", title, {0, 60, 80, 40}, none, 8.0f},
      {"lower part decides", title, {0, 40, 80, 40}, {90, 70, 40, 35}, 13.0f},
      {"hidden title", none, {0, 90, 80, 40}, none, 0.0f},
      {"both parts hidden", title, none, none, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(ComboPalette::keep_above(c.title, c.combo, c.number), c.shift) << c.what;
  }
}

}  // namespace
}  // namespace board
