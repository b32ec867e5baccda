/*
 * Pins the colours the interface derives from a board look. The contrast functions come first, on
 * plain colours; then ui_tokens, on two hand-built looks and on catalogue entries; and last
 * shell_colors, which takes finished tokens as its input. Many expected colours are exact, so a
 * changed catalogue look can fail a test here as well as a changed derivation.
 */
#include "game/style/ui_tokens.hpp"

#include <gtest/gtest.h>

#include "themes/catalog/theme_catalog.hpp"

namespace game {
namespace {

using engine::Color;

const Color BLACK{0, 0, 0, 1};
const Color WHITE{1, 1, 1, 1};

TEST(UiContrast, ReadableInkKeepsThePreferredColourOnlyAboveTheThreshold) {
  struct Case {
    Color surface;
    Color preferred;
    Color expected;
  };
  // The first two greys are one step per channel apart and lie on either side of the threshold: at
  // 4.48 the preferred grey gives way to black, at 4.54 it stays. The third row shows that the
  // replacement follows the surface, since on black it is white.
  const Case cases[]{
      {WHITE, Color::hex_rgb(0x777777), BLACK},                     // contrast about 4.48
      {WHITE, Color::hex_rgb(0x767676), Color::hex_rgb(0x767676)},  // about 4.54
      {BLACK, Color::hex_rgb(0x222222), WHITE},
      {Color::hex_rgb(0x202124), WHITE, WHITE},
  };
  for (const Case& c : cases) EXPECT_EQ(ui_readable(c.surface, c.preferred), c.expected);
  // White has luminance 1 and black 0, so the ratio is (1 + 0.05) / (0 + 0.05) = 21, the largest
  // there is.
  EXPECT_NEAR(ui_contrast(WHITE, BLACK), 21.0f, 1e-4f);
  EXPECT_NEAR(ui_contrast(WHITE, Color::hex_rgb(0x777777)), 4.48f, 0.01f);
}

TEST(UiTokens, InkStaysReadableOnTheCard) {
  themes::BoardLook dark{};
  dark.top = dark.bottom = dark.frame = Color::hex_rgb(0x181820);
  dark.ink = WHITE;
  dark.accent = Color::hex_rgb(0xFF8040);
  const UiTokens on_dark = ui_tokens(dark, 2);
  EXPECT_EQ(on_dark.ink, WHITE);
  EXPECT_FALSE(on_dark.light);

  themes::BoardLook pale = dark;
  pale.top = pale.bottom = pale.frame = Color::hex_rgb(0xF4F0E8);
  // Nearly as light as the surfaces set above, so this ink cannot be kept and black replaces it.
  pale.ink = Color::hex_rgb(0xEEEEEE);
  pale.light = true;
  const UiTokens on_pale = ui_tokens(pale, 2);
  EXPECT_EQ(on_pale.ink, BLACK);
  EXPECT_GE(ui_contrast(on_pale.card, on_pale.muted), 4.5f);
}

TEST(UiTokens, FamiliesAndHintsOfTheCatalog) {
  const UiTokens toybox = ui_tokens(themes::DEFAULT_BOARD_LOOK, -1);
  EXPECT_EQ(toybox.button, Color::hex_rgb(0x087CC6));
  EXPECT_EQ(toybox.family, "soft");
  EXPECT_FLOAT_EQ(toybox.roughness, 0.18f);

  struct Case {
    int id;
    std::string_view family;
    int kind;
  };
  const Case cases[]{{4, "optical", 2}, {5, "optical", 2}, {10, "mineral", 1},
                     {9, "mineral", 1}, {1, "soft", 0},    {14, "paper", 0}};
  // The id is both the index into the catalogue and the argument that picks the family, so the
  // table depends on the catalogue's order.
  for (const Case& c : cases) {
    const UiTokens t = ui_tokens(themes::BOARD_LOOKS[static_cast<std::size_t>(c.id)], c.id);
    EXPECT_EQ(t.family, c.family) << c.id;
    EXPECT_EQ(t.kind, c.kind) << c.id;
  }
  const UiTokens pencil = ui_tokens(themes::BOARD_LOOKS[14], 14, true);
  EXPECT_EQ(pencil.ink, Color::hex_rgb(0x172AA8));
  EXPECT_EQ(pencil.bg, Color::hex_rgb(0xF8F6F0));
  const UiTokens chrome = ui_tokens(themes::BOARD_LOOKS[5], 5);
  EXPECT_EQ(chrome.card, Color::hex_rgb(0x737E89));
  EXPECT_EQ(chrome.button, Color::hex_rgb(0xDCE3E8));
}

TEST(ShellColors, NeutralOnEveryLookButTheAccent) {
  const ShellColors a = shell_colors(ui_tokens(themes::BOARD_LOOKS[1], 1));
  const ShellColors b = shell_colors(ui_tokens(themes::BOARD_LOOKS[2], 2));
  EXPECT_EQ(a.bg, Color::hex_rgb(0xF5F5F6));
  // Two looks with different ids must agree on button and ink; the accent below is the one colour
  // compared with the look's own tokens.
  EXPECT_EQ(a.button, b.button);
  EXPECT_EQ(a.ink, b.ink);
  EXPECT_EQ(a.accent, ui_tokens(themes::BOARD_LOOKS[1], 1).accent);
  EXPECT_TRUE(a.light);
}

}  // namespace
}  // namespace game
