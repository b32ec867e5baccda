/*
 * Checks how a block's tint becomes a lamp strength and an encoded colour. lamp_strength sorts a
 * tint into dark (0), dim lamp (0.52) or full lamp (1), and encoded_tile_color builds on the same
 * distinction: red holds the strength of a lamp or a dark block's own red, green is 1, blue is 0
 * and alpha passes through. The tests go from edge cases to the look's palette and then to the
 * one-colour view.
 */
#include <gtest/gtest.h>

#include "themes/lumen/art.hpp"

namespace {

using themes::Color;
using themes::LumenTheme;

struct StrengthCase {
  const char* what;
  Color tint;
  float strength;
  Color encoded;
};

TEST(LumenArt, LampStrengthAndTheEncodedFace) {
  const Color dim = LumenTheme::DIM_LAMP_TINT;
  // A full lamp needs red, green and blue all high: {0.95, 0.92, 0.90} passes even at alpha 0.25,
  // while a single 0.89 makes the block dark. The dim lamp, by contrast, counts as one only at
  // full alpha.
  const StrengthCase cases[] = {
      {"dim lamp at full alpha", dim, 0.52f, {0.52f, 1, 0, 1}},
      // Below full alpha the grey is no longer the dim lamp: a dark block in its own red.
      {"dim grey below full alpha", {dim.r, dim.g, dim.b, 0.6f}, 0.0f, {dim.r, 1, 0, 0.6f}},
      {"near white at low alpha", {0.95f, 0.92f, 0.90f, 0.25f}, 1.0f, {1, 1, 0, 0.25f}},
      {"one channel below 0.90", {1.0f, 0.89f, 1.0f, 1.0f}, 0.0f, {1.0f, 1, 0, 1}},
      {"warm dark block", {0.30f, 0.95f, 0.95f, 1.0f}, 0.0f, {0.30f, 1, 0, 1}},
  };
  for (const StrengthCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(LumenTheme::lamp_strength(c.tint), c.strength);
    const Color e = LumenTheme::encoded_tile_color(c.tint);
    EXPECT_NEAR(e.r, c.encoded.r, 1e-6);
    EXPECT_EQ(e.g, c.encoded.g);
    EXPECT_EQ(e.b, c.encoded.b);
    EXPECT_EQ(e.a, c.encoded.a);
  }
  // Pins the number itself: the same grey encodes red as 0.741 when it is a dark block and as 0.52
  // when it is the dim lamp.
  EXPECT_NEAR(LumenTheme::encoded_tile_color({dim.r, dim.g, dim.b, 0.6f}).r, 0.741f, 0.0005f);
}

TEST(LumenArt, ThePaletteEncodesAsThreeDarkBlocksTheDimAndTheFullLamp) {
  const themes::Palette& palette = LumenTheme::LOOK.palette;
  ASSERT_EQ(palette.size(), 5);
  const float reds[] = {0.392f, 0.502f, 0.620f, 0.52f, 1.0f};
  const float strengths[] = {0, 0, 0, 0.52f, 1};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(LumenTheme::lamp_strength(palette[i]), strengths[i]);
    const Color e = LumenTheme::encoded_tile_color(palette[i]);
    EXPECT_NEAR(e.r, reds[i], 0.0005f);
    EXPECT_EQ(e.g, 1.0f);
    EXPECT_EQ(e.b, 0.0f);
    EXPECT_EQ(e.a, 1.0f);
  }
}

TEST(LumenArt, TheOneColourViewMakesEveryBlockDark) {
  // The developer's one-colour view draws the first palette colour with the tile's alpha.
  for (float alpha : {1.0f, 0.5f, 0.0f}) {
    // A copy, so changing the alpha leaves the shared palette alone.
    Color tint = LumenTheme::LOOK.palette[0];
    tint.a = alpha;
    const Color e = LumenTheme::encoded_tile_color(tint);
    EXPECT_EQ(LumenTheme::lamp_strength(tint), 0.0f);
    EXPECT_NEAR(e.r, 0.392f, 0.0005f);
    EXPECT_EQ(e.g, 1.0f);
    EXPECT_EQ(e.b, 0.0f);
    EXPECT_EQ(e.a, alpha);
  }
}

}  // namespace
