// The Retro handheld's rules: the LCD strength of the combo and how it eases, the fitted LCD
// font size, the nearest pixel-art tile, the tray bed and case split, and the pixel overload's
// fade-in from combo 5.

#include <gtest/gtest.h>

#include <string>

#include "themes/retro-handheld/retro_rules.hpp"
#include "themes/retro-handheld/theme.hpp"

namespace themes::retro {
namespace {

// The level climbs steeply at first and then flattens: combos 0 to 10 gain about 0.50, 10 to 20
// only 0.26. Negative combos stay at 0 and those past 50 at 1.
TEST(RetroLcd, LevelFollowsTheComboTable) {
  const struct {
    int combo;
    double level;
  } cases[] = {{-3, 0.0},    {0, 0.0},     {1, 0.0669},  {2, 0.1294}, {5, 0.294},
               {10, 0.5046}, {20, 0.7636}, {30, 0.8967}, {50, 1.0},   {80, 1.0}};
  for (const auto& c : cases) EXPECT_NEAR(lcd_level(c.combo), c.level, 5e-4) << c.combo;
}

TEST(RetroLcd, EasesTowardTheTargetAndSnapsCloseToIt) {
  const LcdStep first = step_lcd(0.0, 10, 1.0 / 60.0, false);
  EXPECT_TRUE(first.changed);
  EXPECT_GT(first.strength, 0.0);
  EXPECT_LT(first.strength, lcd_level(10));

  // Starting 0.0015 short, a single frame must land exactly on the target. A strength that has
  // arrived then reports no change, as the next check shows.
  const LcdStep near = step_lcd(lcd_level(10) - 0.0015, 10, 1.0 / 60.0, false);
  EXPECT_DOUBLE_EQ(near.strength, lcd_level(10));

  const LcdStep still = step_lcd(lcd_level(10), 10, 1.0 / 60.0, false);
  EXPECT_FALSE(still.changed);

  // A negative frame time changes nothing.
  EXPECT_FALSE(step_lcd(0.3, 10, -1.0, false).changed);
}

// The last argument skips the easing in both directions, up from 0 and down from 0.9, whatever the
// frame time.
TEST(RetroLcd, ReducedMotionJumpsToTheTarget) {
  EXPECT_DOUBLE_EQ(step_lcd(0.0, 20, 1.0 / 60.0, true).strength, lcd_level(20));
  EXPECT_DOUBLE_EQ(step_lcd(0.9, 0, 1.0 / 60.0, true).strength, 0.0);
}

TEST(RetroLcd, DotPitchAndGridInk) {
  EXPECT_NEAR(lcd_pitch(DEFAULT_LCD_DOTS), 4.111, 1e-3);
  // The pitch is the 74-unit cell divided by the dot count, held between 4 and 24: 1 dot counts as
  // 4, giving 18.5, and 99 count as 24, giving about 3.08.
  EXPECT_DOUBLE_EQ(lcd_pitch(1), 74.0 / 4.0);
  EXPECT_DOUBLE_EQ(lcd_pitch(99), 74.0 / 24.0);
  EXPECT_EQ(grid_ink(0.0), LCD_SHADE);
  EXPECT_NEAR(grid_ink(1.0).g, 0.145f, 1e-6);
}

TEST(RetroFont, FittedSizeStaysOnTheEightPixelGrid) {
  EXPECT_EQ(fitted_font_size(100.0f, 200.0f, 40.0f), 40.0f);   // fits: the maximum
  // 40 * 200 / 400 = 20, and the next multiple of 8 below is 16. Rounding to the nearest could
  // pick 24, which would overflow the label.
  EXPECT_EQ(fitted_font_size(400.0f, 200.0f, 40.0f), 16.0f);   // twice too wide: 20 down to 16
  EXPECT_EQ(fitted_font_size(400.0f, 200.0f, 48.0f), 24.0f);   // 24 stays 24
  EXPECT_EQ(fitted_font_size(1e6f, 200.0f, 40.0f), 8.0f);      // never below 8
  // A text of no width keeps the maximum size.
  EXPECT_EQ(fitted_font_size(0.0f, 200.0f, 40.0f), 40.0f);
}

TEST(RetroFont, BestScoreLabelShrinksInStepsOfEight) {
  // The home page's label: 390 wide at most 40; the LCD font's cells are 6 of 8 pixels wide.
  float last = 40.0f;
  for (int digits = 1; digits <= 12; ++digits) {
    // This comes to 66 units a digit at size 40. Five digits need 330 and fit in 390; six need
    // 396, which gives 39.4 and so drops to 32.
    const float advance = 40.0f * 0.75f * float(digits) * 2.2f;
    const float size = fitted_font_size(advance, 390.0f, 40.0f);
    EXPECT_EQ(std::fmod(size, 8.0f), 0.0f) << digits;
    EXPECT_GE(size, 8.0f);
    EXPECT_LE(size, last);
    last = size;
  }
  // Seven digits need 462 units, so 40 * 390 / 462 = 33.8 and the size becomes 32.
  EXPECT_LT(fitted_font_size(40.0f * 0.75f * 7 * 2.2f, 390.0f, 40.0f), 40.0f);  // seven digits
}

TEST(RetroTiles, NearestPaletteColourAndTies) {
  const auto palette = RetroTheme::LOOK.palette.colors();
  for (std::size_t i = 0; i < palette.size(); ++i)
    EXPECT_EQ(nearest_tile_slot(palette, palette[i]), int(i));
  // Exactly between blue and yellow: the earlier entry.
  const engine::Color a = palette[0];
  const engine::Color b = palette[1];
  const engine::Color middle{(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2, 1.0f};
  const engine::Color two[] = {a, b};
  EXPECT_EQ(nearest_tile_slot(two, middle), 0);
  // Swapping the two colours shows that the tie goes to the lower index, not to a particular
  // colour.
  const engine::Color swapped[] = {b, a};
  EXPECT_EQ(nearest_tile_slot(swapped, middle), 0);
  // Alpha does not count.
  EXPECT_EQ(nearest_tile_slot(palette, engine::Color{palette[3].r, palette[3].g, palette[3].b, 0}),
            3);
}

TEST(RetroCase, TrayBedAndCaseSlices) {
  const engine::Rect2 tray{40, 900, 584, 200};
  // The surface rises 9 units above the tray while its bottom stays at 1100. The inner bed is cut
  // by 26 at each side, 18 at the top and 16 at the bottom.
  EXPECT_EQ(tray_surface(tray), (engine::Rect2{40, 891, 584, 209}));
  EXPECT_EQ(tray_inner(tray), (engine::Rect2{66, 918, 532, 166}));
  // The board's LCD area grows by 24 on every side: 37 - 24 = 13 and 590 + 48 = 638.
  EXPECT_EQ(lcd_board_rect({37, 200, 590, 590}), (engine::Rect2{13, 176, 638, 638}));

  const engine::Rect2 bounds{-3, -3, 670, 1300};  // bottom at 1297
  // The bottom slice starts at the lower of two places: 7 under the given height, or 164 above the
  // bounds' end. Here 1107 loses to 1297 - 164 = 1133.
  const CaseSlices high = case_slices(bounds, 1100.0f);
  EXPECT_EQ(high.top, (engine::Rect2{-3, -3, 670, 43}));
  EXPECT_EQ(high.middle.position.y, 40.0f);
  EXPECT_EQ(high.bottom.position.y, 1133.0f);  // at most 164 above the bottom
  EXPECT_EQ(high.bottom.end().y, 1297.0f);
  EXPECT_EQ(case_slices(bounds, 1200.0f).bottom.position.y, 1207.0f);  // 7 under the tray
  // 1400 + 7 would lie past 1297, so the start is held at the end and the slice is empty, not
  // negative in height.
  EXPECT_EQ(case_slices(bounds, 1400.0f).bottom.size.y, 0.0f);  // never past the bounds
}

TEST(RetroOverload, OffBelowComboFiveAndFadesInOverHalfASecond) {
  PixelOverload overload;
  overload.update_energy(1.0 / 60.0, 4, lcd_level(4));
  EXPECT_FALSE(overload.visible());
  EXPECT_FALSE(overload.emitting());
  EXPECT_FALSE(clear_burst_fires(4, false));

  // A quarter second gives half the opacity. restarted() holds only for the update that switches
  // the field on; the next one, still at combo 5, clears it.
  overload.update_energy(0.25, 5, lcd_level(5));
  EXPECT_TRUE(overload.visible());
  EXPECT_TRUE(overload.restarted());
  EXPECT_TRUE(overload.emitting());
  EXPECT_NEAR(overload.opacity(), 0.5, 1e-9);
  overload.update_energy(0.25, 5, lcd_level(5));
  EXPECT_FALSE(overload.restarted());
  EXPECT_NEAR(overload.opacity(), 1.0, 1e-9);
  EXPECT_NEAR(overload.live_share(), 0.065 + 0.52 * lcd_level(5), 1e-9);
  EXPECT_TRUE(clear_burst_fires(5, false));
  // A true second argument holds the burst back even when the combo is high enough.
  EXPECT_FALSE(clear_burst_fires(5, true));
}

TEST(RetroOverload, BurstDecaysAndTheFieldFadesOutWhenTheComboEnds) {
  PixelOverload overload;
  // A full second brings the opacity to 1 first, so the fade-out below starts from a known value.
  overload.update_energy(1.0, 50, 1.0);
  overload.flash({10, 20}, 50, 3);
  EXPECT_DOUBLE_EQ(overload.burst(), 1.0);  // 0.42 + 0.55 + 0.30, clamped
  EXPECT_EQ(overload.clear_origin(), (engine::Vector2{10, 20}));
  overload.update_energy(0.25, 50, 1.0);
  // The burst loses 2.1 a second, leaving 0.475 here, and adds 0.44 times that to the live share:
  // 0.585 + 0.209 = 0.794.
  EXPECT_NEAR(overload.burst(), 1.0 - 2.1 * 0.25, 1e-9);
  EXPECT_NEAR(overload.live_share(), 0.065 + 0.52 + 0.44 * (1.0 - 2.1 * 0.25), 1e-9);

  // The combo's end stops the emitting at once, but the field stays visible while its opacity
  // falls to 0.5. The burst would reach 0.475 - 0.525 and is held at 0. Another quarter second
  // hides the field.
  overload.update_energy(0.25, 0, 0.0);
  EXPECT_TRUE(overload.visible());
  EXPECT_FALSE(overload.emitting());
  EXPECT_DOUBLE_EQ(overload.burst(), 0.0);
  overload.update_energy(0.25, 0, 0.0);
  EXPECT_FALSE(overload.visible());
  EXPECT_DOUBLE_EQ(overload.opacity(), 0.0);
}

TEST(RetroOverload, DensityFollowsTheDotPitch) {
  PixelOverload overload;
  overload.set_lcd_pitch(lcd_pitch(DEFAULT_LCD_DOTS));
  EXPECT_NEAR(overload.density(), 1.0, 1e-9);
  // Four dots give a pitch of 18.5, four and a half times the default 4.111.
  overload.set_lcd_pitch(lcd_pitch(4));  // coarse dots: fewer particles
  EXPECT_NEAR(overload.density(), 0.32, 1e-9);
}

TEST(RetroHeldPiece, PopsUpInQuartersOverItsPickupTime) {
  EXPECT_DOUBLE_EQ(PICKUP_TIME, 0.11);
  // The steps are not even in time: full size is reached by progress 0.6, about 0.066 of the 0.11
  // seconds. Since the ease takes only quarter values, exact comparison works.
  const struct {
    double progress;
    double ease;
  } cases[] = {{0.0, 0.0}, {0.03, 0.0}, {0.05, 0.25}, {0.1, 0.25}, {0.25, 0.5}, {0.4, 0.75}, {0.6, 1.0},
               {1.0, 1.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(pickup_ease(c.progress, false), c.ease) << c.progress;
  // With the flag set, the piece has its full size from the very start.
  EXPECT_DOUBLE_EQ(pickup_ease(0.0, true), 1.0);
}

}  // namespace
}  // namespace themes::retro
