// The heads-up display's dress in every look: the score's text, outline and shadow, the best
// label and the crown, and the gear's skin.

#include "themes/catalog/hud_style.hpp"

#include <gtest/gtest.h>

#include "colour_testing.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace themes {
namespace {

constexpr Color kShellInk = rgb(0x202124);

BoardLook displayed(int id) {
  if (id < 0) return DEFAULT_BOARD_LOOK;
  return ThemeCatalog::resolve(id, BOARD_LOOKS[std::size_t(id)]);
}

HudLookStyle style_of(int id) {
  const BoardLook look = displayed(id);
  return hud_look_style(id, look, look.accent, kShellInk);
}

TEST(HudStyle, TheScoreIsWhiteOnADarkOutlineExceptInTheLooksWithTheirOwn) {
  for (int id : LOOK_IDS) {
    const BoardLook look = displayed(id);
    const HudLookStyle s = style_of(id);
    SCOPED_TRACE("look " + std::to_string(id));
    if (id == 9 || id == 14 || id == 15 || look.toybox || look.plush) continue;
    EXPECT_EQ(s.score.text, Color(1, 1, 1, 1));
    EXPECT_EQ(s.score.outline, rgb(0x24103F));
    EXPECT_FLOAT_EQ(s.score.outline_size, 6.0f);
    EXPECT_EQ(s.score.shadow, Color(0, 0, 0, look.light ? 0.16f : 0.4f));
    EXPECT_FLOAT_EQ(s.score.shadow_offset, 4.0f);
    EXPECT_FLOAT_EQ(s.score.shadow_outline, 0.0f);
    // The best record: the accent darkened by 26 % on a light look, gold on a dark one.
    const Color highlight =
        id == 5 ? rgb(0xF2F5F6) : (look.light ? look.accent.darkened(0.26f) : rgb(0xFFD57A));
    EXPECT_EQ(s.best, highlight);
    EXPECT_EQ(s.crown, highlight);
    EXPECT_TRUE(s.gear_skin);
  }
}

TEST(HudStyle, TheLooksWithTheirOwnDisplayAtTheirFigures) {
  struct Case {
    int id;
    HudTextStyle score;
    Color best;
    Color crown;
    bool skin;
  };
  const BoardLook toybox = displayed(-1);
  const BoardLook plush = displayed(3);
  const BoardLook lumen = displayed(9);
  const BoardLook pencil = displayed(14);
  const Case cases[] = {
      // The toybox crown: the accent #117DBB with each channel times 0.74; the best its ink.
      {-1, {rgb(0xFFF8EA), rgb(0x593921), 8, Color(0.33f, 0.17f, 0.04f, 0.62f), 4, 0},
       toybox.ink, toybox.accent.darkened(0.26f), false},
      {3, {rgb(0xFFF5EB), rgb(0x962C60), 3, Color(0, 0, 0, 0.16f), 4, 0}, rgb(0x872550),
       plush.accent.darkened(0.30f), true},
      {5, {Color(1, 1, 1, 1), rgb(0x24103F), 6, Color(0, 0, 0, 0.16f), 4, 0}, rgb(0xF2F5F6),
       rgb(0xF2F5F6), true},
      {9, {lumen.ink, rgb(0x241D18), 4, Color(1.0f, 0.69f, 0.38f, 0.19f), 1, 6}, lumen.muted,
       lumen.muted, true},
      {14, {Color(1, 1, 1, 1), kShellInk, 9, Color(0, 0, 0, 0), 4, 0},
       pencil.accent.darkened(0.26f), pencil.accent.darkened(0.26f), false},
      {15, {rgb(0xFFF5DB), rgb(0x24103F), 0, rgb(0x452F36), 4, 0}, rgb(0xFFD57A),
       rgb(0xFFD57A), false},
  };
  for (const Case& c : cases) {
    const HudLookStyle s = style_of(c.id);
    SCOPED_TRACE("look " + std::to_string(c.id));
    EXPECT_EQ(s.score, c.score);
    EXPECT_EQ(s.best, c.best);
    EXPECT_EQ(s.crown, c.crown);
    EXPECT_EQ(s.gear_skin, c.skin);
    EXPECT_EQ(s.pencil, c.id == 14);
    EXPECT_EQ(s.retro, c.id == 15);
    EXPECT_EQ(s.lumen, c.id == 9);
  }
  EXPECT_TRUE(testing::near_8bit(style_of(-1).crown,
                                 Color(17 * 0.74f / 255, 125 * 0.74f / 255, 187 * 0.74f / 255)));
}

TEST(HudStyle, TheHighlightFollowsTheBlendedAccent) {
  // During a blend the accent is half way; the per-look overrides stay the target's.
  const BoardLook porzellan = displayed(0);
  const Color halfway = porzellan.accent.lerp(rgb(0x000000), 0.5f);
  const HudLookStyle s = hud_look_style(0, porzellan, halfway, kShellInk);
  EXPECT_EQ(s.best, halfway.darkened(0.26f));
  EXPECT_EQ(s.score.text, Color(1, 1, 1, 1));
}

}  // namespace
}  // namespace themes
