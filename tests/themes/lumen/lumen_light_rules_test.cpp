/*
 * Pins the numeric rules behind the Lumen lights with worked values: gradient profiles, radius and
 * scale, the placement and flash curves over an age, combo power, mist and the settling of a new
 * tile. The rules are called as plain functions of their arguments, with no light or stage. Combo
 * power is fed back by its caller at each step, and the power the lamps show is carried alongside
 * it in the same way.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "themes/lumen/light_rules.hpp"

namespace {

namespace lumen = themes::lumen;

TEST(LumenLightRules, TheRadialProfile) {
  const auto stops = lumen::radial_stops();
  EXPECT_FLOAT_EQ(lumen::gradient_alpha(stops, 0.0f), 1.0f);
  EXPECT_FLOAT_EQ(lumen::gradient_alpha(stops, 0.16f), 0.96f);
  EXPECT_NEAR(lumen::gradient_alpha(stops, 0.5f), 0.4443f, 0.00005f);
  EXPECT_FLOAT_EQ(lumen::gradient_alpha(stops, 1.0f), 0.0f);
  // Towards the corners the last stop holds.
  EXPECT_FLOAT_EQ(lumen::gradient_alpha(stops, std::sqrt(2.0f)), 0.0f);
  // Positions are measured from the texture's middle to pixel centres, in half-widths: the corner
  // pixel is 63.5 / 64 off on both axes, about 1.40 away, and pixel (64, 64) is 0.5 / 64 off on
  // both, about 0.011.
  EXPECT_GT(lumen::radial_position(0, 0, 128), 1.0f);
  EXPECT_NEAR(lumen::radial_position(64, 64, 128), 0.011f, 0.001f);
}

TEST(LumenLightRules, TheOverheadProfile) {
  const auto stops = lumen::overhead_stops();
  ASSERT_EQ(stops.size(), 17u);
  const float at[][2] = {{0.0f, 1.0f},      {0.25f, 0.8447f},   {0.5f, 0.5092f},
                         {0.75f, 0.1277f},  {0.9375f, 0.0049f}, {1.0f, 0.0f}};
  for (const auto& [r, alpha] : at) {
    SCOPED_TRACE(r);
    // The table is rounded to four decimals, so half a unit of the last one is the tolerance.
    EXPECT_NEAR(lumen::gradient_alpha(stops, r), alpha, 0.00005f);
  }
}

TEST(LumenLightRules, TheRadiusRuleReadsBack) {
  EXPECT_FLOAT_EQ(lumen::texture_scale_for_radius(217.0f), 3.390625f);
  EXPECT_FLOAT_EQ(lumen::radius_for_texture_scale(3.390625f), 217.0f);
  EXPECT_TRUE(lumen::approx_equal(100.0f, 100.0005f));
  EXPECT_FALSE(lumen::approx_equal(100.0f, 100.002f));
  // The tolerance grows with the values: 0.0005 apart passes at 100, yet the far smaller 0.00002
  // fails beside 0.
  EXPECT_FALSE(lumen::approx_equal(0.0f, 0.00002f));
}

TEST(LumenLightRules, ThePlacementImpulse) {
  struct Case {
    double age;
    bool reduced;
    bool on;
    float radius;
    float energy;
  };
  const Case cases[] = {
      {0.0, false, true, 59.0f, 0.72f},   {0.095, false, true, 125.0f, 0.18f},
      {0.19, false, false, 0.0f, 0.0f},   {0.5, false, false, 0.0f, 0.0f},
      {-0.01, false, false, 0.0f, 0.0f},  {0.0, true, true, 59.0f, 0.34f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    const lumen::PlacementImpulse p = lumen::placement_impulse(c.age, c.reduced);
    EXPECT_EQ(p.on, c.on);
    // Once the impulse is off, its radius and energy are not compared, so the zeros in those rows
    // only fill the table. In the rows that are on, the energy half-way to 0.19 is a quarter of
    // its start: 0.72 * 0.5 * 0.5 = 0.18.
    if (!c.on) continue;
    EXPECT_NEAR(p.radius, c.radius, 1e-4);
    EXPECT_NEAR(p.energy, c.energy, 1e-5);
  }
}

TEST(LumenLightRules, TheBoardFlashOnTheAmbientAndTheOverlay) {
  struct Case {
    double age;
    float wetness;
    bool reduced;
    float ambient;
    float overlay;
  };
  const Case cases[] = {
      {0.045, 0.0f, false, 1.05f, 0.31f},  // the peak on a dry board
      {0.46, 0.0f, false, 0.62f, 0.0f},    // over
      {2.0, 0.0f, false, 0.62f, 0.0f},
      {-0.1, 0.0f, false, 0.62f, 0.0f},  // scheduled, not yet started
      {0.045, 0.0f, true, 0.76f, 0.10f},
      {1.0, 1.0f, false, 0.575f, 0.0f},  // wet, no flash
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    // The flash depends on the age alone; reduced is applied afterwards, by the ambient and the
    // overlay each for itself. At age 0.045 the same flash lifts the dry 0.62 by 0.43, or by 0.14
    // when reduced.
    const float flash = lumen::flash_value(c.age);
    EXPECT_NEAR(lumen::ambient_level(c.wetness, flash, c.reduced), c.ambient, 1e-5);
    EXPECT_NEAR(lumen::flash_overlay_alpha(flash, c.reduced), c.overlay, 1e-5);
  }
}

TEST(LumenLightRules, ComboPowerFollowsItsTargetWithAnEighthOfASecondConstant) {
  // The three targets fit 1 − e^(−combo / 24): combo 24 gives 1 − 1/e = 0.632, and higher combos
  // approach 1.
  EXPECT_NEAR(lumen::combo_power_target(1), 0.041f, 0.0005f);
  EXPECT_NEAR(lumen::combo_power_target(24), 0.632f, 0.0005f);
  EXPECT_NEAR(lumen::combo_power_target(50), 0.875f, 0.0005f);
  float power = 0.0f;
  for (int i = 0; i < 125; ++i) power = lumen::combo_power_step(power, 24, 0.001);
  // One time constant in: 1 − 1/e of the way.
  EXPECT_NEAR(power, lumen::combo_power_target(24) * (1.0f - std::exp(-1.0f)), 0.001f);
  EXPECT_EQ(lumen::combo_power_step(power, 24, 0.0), power);
  EXPECT_EQ(lumen::combo_power_step(power, 24, -1.0), power);
  for (int i = 0; i < 200; ++i) power = lumen::combo_power_step(power, 24, 1.0 / 60);
  // Exact equality: after 200 frames, about 3.3 seconds, the step must have landed on the target
  // and not just come near it. The glide loop in the next test needs this to end.
  EXPECT_EQ(power, lumen::combo_power_target(24));
}

TEST(LumenLightRules, TheLampsTakeTheComboPowerInStepsAndItsTargetExactly) {
  const float target = lumen::combo_power_target(1);
  const float step = lumen::LAMP_POWER_STEP;
  struct Case {
    float shown, power;
    float lit;
  };
  // Being within a step of the target is decided first and gives the target itself, not the power.
  // Otherwise the lamps take the power once it is a full step or more from what they show, and
  // hold until then.
  const Case cases[] = {
      {0.0f, 0.0f, 0.0f},                      // at rest
      {0.0f, step * 0.9f, 0.0f},               // less than a step on: held
      {0.0f, step, step},                      // a step on: followed
      {0.03f, 0.03f - step * 0.5f, 0.03f},     // and on the way down
      {target - step * 0.5f, target, target},  // landed: the target exactly
      {0.03f, target - step * 0.5f, target},   // within a step of it: the target at once
      {target, target + step * 1.5f, target + step * 1.5f},  // a step off it again: followed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shown << " " << c.power);
    EXPECT_EQ(lumen::lamp_combo_power(c.shown, c.power, 1), c.lit);
  }
  // A glide to combo 1 lights the lamps with few powers, each within a step of the glide.
  float power = 0.0f, lit = 0.0f;
  int changes = 0, frames = 0;
  while (power != target) {
    power = lumen::combo_power_step(power, 1, 1.0 / 60);
    const float next = lumen::lamp_combo_power(lit, power, 1);
    changes += next != lit;
    lit = next;
    EXPECT_LT(std::abs(lit - power), step);
    ++frames;
  }
  EXPECT_EQ(lit, target);
  EXPECT_LT(changes, frames / 2);
}

TEST(LumenLightRules, TheMistAndTheNewTileFade) {
  EXPECT_LT(lumen::mist_intensity(0.5f), lumen::MIN_MIST_INTENSITY);
  EXPECT_NEAR(lumen::mist_intensity(0.7f), 0.0406f, 0.00005f);
  EXPECT_FLOAT_EQ(lumen::mist_intensity(0.91f), 0.076f);
  EXPECT_FLOAT_EQ(lumen::mist_intensity(1.0f), 0.076f);
  EXPECT_EQ(lumen::new_tile_settle(0.0), 0.0f);
  EXPECT_EQ(lumen::new_tile_settle(0.08), 0.0f);
  // 0.59 is the middle of the fade from 0.08 to 1.10: (0.08 + 1.10) / 2.
  EXPECT_NEAR(lumen::new_tile_settle(0.59), 0.5f, 1e-5);
  EXPECT_EQ(lumen::new_tile_settle(1.10), 1.0f);
}

}  // namespace
