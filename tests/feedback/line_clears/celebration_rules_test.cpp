// The celebration's rules without a scene: the milestone levels, the inks, the palette's legible
// contour in every look, the count tile's turn and shade.
#include <gtest/gtest.h>

#include <cmath>

#include "feedback/combo_caption_color.hpp"
#include "feedback/line_clears/celebration_rules.hpp"
#include "feedback/line_clears/pulse/line_title_layout.hpp"
#include "themes/catalog/score_heart_tint.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace line_clears {
namespace {

using engine::Color;

TEST(CelebrationRules, MilestonesAreTheFixedLevelsThenEveryHundredAboveTwoHundred) {
  for (const int combo : {5, 10, 25, 50, 100, 200, 300, 1000}) EXPECT_TRUE(is_milestone(combo));
  // -100 is a multiple of a hundred and still no milestone, and neither are 150 and 250: the
  // hundreds count only from 200 up, so a bare remainder test would fail here.
  for (const int combo : {0, 1, 3, 4, 20, 30, 150, 250, 301, -100})
    EXPECT_FALSE(is_milestone(combo)) << combo;
}

TEST(CelebrationRules, InksAndPraiseKeepTheirContrast) {
  EXPECT_EQ(contrasting_ink(Color::hex_rgb(0xFFFFFF)), Color::hex_rgb(0x100D13));
  EXPECT_EQ(contrasting_ink(Color::hex_rgb(0x101010)), Color::hex_rgb(0xFFFCF4));
  // A light ink over a dark edge finds a hue-shifted companion that still reads.
  const Color edge = Color::hex_rgb(0x1A1030);
  const Color praise = praise_tint(Color::hex_rgb(0xFF4080), Color::hex_rgb(0xFFF4E0), edge);
  EXPECT_GE(contrast_ratio(praise, edge), 4.5f);
  // The light ink already reads on this dark edge, so handing it back unchanged would pass the
  // contrast check; this line demands a real shift.
  EXPECT_NE(praise, Color::hex_rgb(0xFFF4E0));
}

TEST(CelebrationRules, EveryLooksWordReadsAgainstItsContour) {
  // -1 stands for no catalogue theme and takes the default look, since as an index it would wrap
  // to a huge std::size_t.
  for (int id = -1; id < themes::LOOK_COUNT; ++id) {
    const themes::BoardLook look =
        id < 0 ? themes::DEFAULT_BOARD_LOOK
               : themes::ThemeCatalog::resolve(id, themes::BOARD_LOOKS[std::size_t(id)]);
    const Color heart = themes::score_heart_tint(id, look, 1);
    const themes::RewardColors rewards = themes::_reward_colors(id, look);
    const CelebrationPalette p = celebration_palette(
        heart, rewards, look, feedback::combo_caption_color(rewards.rim, look));
    // The word keeps the rim colour untouched, so the 4.5 contrast below has to come from the
    // choice of contour.
    EXPECT_EQ(p.word, rewards.rim) << id;
    EXPECT_GE(contrast_ratio(p.word, p.contour), 4.5f) << id;
    EXPECT_EQ(p.confetti[1], heart) << id;
    EXPECT_EQ(p.confetti[0], heart.darkened(0.13f)) << id;
  }
}

TEST(CelebrationRules, TheCountTileLeansBackTurnsOnceAndSettles) {
  EXPECT_FLOAT_EQ(turn_angle(0.0f), 0.0f);
  // Sampled just before and exactly at TURN_START, the lean must agree, or the tile would jump
  // where the turn takes over.
  EXPECT_NEAR(turn_angle(TURN_START - 1e-4f), -0.38f, 1e-3f);
  EXPECT_NEAR(turn_angle(TURN_START), -0.38f, 1e-5f);
  EXPECT_GT(turn_angle(0.62f), 0.0f);
  // The turn overshoots a full circle by 0.17 radians, then rests at 2π rather than back at 0.
  EXPECT_NEAR(turn_angle(0.82f), 2.0f * engine::kPi + 0.17f, 1e-4f);
  EXPECT_NEAR(turn_angle(2.0f), 2.0f * engine::kPi, 1e-5f);
  // The new face shows from a quarter turn on, about the pop.
  EXPECT_LT(turn_angle(0.55f), engine::kPi / 2.0f);
  EXPECT_GT(turn_angle(FLIP_POP), engine::kPi / 2.0f);
  EXPECT_FLOAT_EQ(count_zoom(0.0f), 0.02f);
  EXPECT_FLOAT_EQ(count_zoom(0.19f), 1.0f);
  EXPECT_NEAR(FLIP_POP, 0.776f, 1e-6f);
  EXPECT_NEAR(FLIP_DURATION / FLIP_SPEED, 4.133f, 1e-3f);
}

TEST(CelebrationRules, CountTextFitsNinetyFourUnitsAndShadeFollowsTheTileLightness) {
  EXPECT_EQ(count_text(0), "0\u00D7");
  EXPECT_EQ(count_text(-1), "0\u00D7");
  EXPECT_EQ(count_font_size(60.0f), 78.0f);
  // 188 is twice the 94 units allowed, so the size halves: 78 * 94 / 188 = 39. At 60 the text fits
  // and keeps 78.
  EXPECT_EQ(count_font_size(188.0f), 39.0f);
  EXPECT_NEAR(count_shade_amount(count_shade_strength(Color::hex_rgb(0xFFFFFF), 4)), 0.74f, 1e-6f);
  // Same white tile as above, so it is the look, not the lightness, that turns the shade off here.
  EXPECT_FLOAT_EQ(count_shade_strength(Color::hex_rgb(0xFFFFFF), 7), 0.0f);  // Glitch
  EXPECT_FLOAT_EQ(count_shade_strength(Color::hex_rgb(0x202020), 4), 0.0f);
  EXPECT_NEAR(caption_zoom(400.0f), (400.0f - 28.0f) / 396.0f, 1e-6f);
  // Uncapped, the formula above would give (664 - 28) / 396 = 1.61; the zoom stops at 1.35,
  // reached at a width of about 563.
  EXPECT_FLOAT_EQ(caption_zoom(664.0f), 1.35f);
}

}  // namespace
}  // namespace line_clears
