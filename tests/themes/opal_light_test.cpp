// The Opal sun beam: a new ray drawn in a fixed order from the shared generator, its pause, its
// crossing from beyond one corner to beyond the other with fades at both ends, and the still
// band while nothing may move.

#include "themes/opal/opal_light.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace themes {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(OpalLight, TheFirstMovingFrameDrawsARayInItsOrder) {
  engine::Rng rng;
  rng.seed(4242);
  engine::Rng reference = rng;
  OpalLight light;
  const OpalBeam beam = light.update(kFrame, true, rng);

  const double pause = reference.randf_range(0.25, 2.8);
  const double duration = reference.randf_range(3.5, 13.0);
  const double width = reference.randf_range(0.065, 0.23);
  const double width_end = reference.randf_range(0.065, 0.25);
  const double softness = reference.randf_range(22.0, 145.0);
  const double strength = reference.randf_range(0.42, 1.05);
  const double angle = reference.randf_range(0.22, 0.77);
  const bool reverse = reference.randf() < 0.5;
  EXPECT_DOUBLE_EQ(light.opal_ray_age, -pause);
  EXPECT_DOUBLE_EQ(light.opal_ray_duration, duration);
  EXPECT_FLOAT_EQ(light.opal_ray_width, float(width));
  EXPECT_FLOAT_EQ(light.opal_ray_width_end, float(width_end));
  EXPECT_FLOAT_EQ(light.opal_ray_softness, float(softness));
  EXPECT_FLOAT_EQ(light.opal_ray_strength, float(strength));
  EXPECT_NEAR(light.opal_ray_direction.x, std::cos(angle), 1e-6);
  EXPECT_NEAR(light.opal_ray_direction.y, std::sin(angle), 1e-6);
  EXPECT_EQ(light.opal_ray_reverse, reverse);
  // Exactly those eight draws: the stream goes on where the reference stands.
  EXPECT_EQ(rng.get_state(), reference.get_state());
  // The pause shows no band; the beam is measured along the new direction.
  EXPECT_FLOAT_EQ(beam.strength, 0.0f);
  EXPECT_EQ(beam.direction, light.opal_ray_direction);
  EXPECT_FLOAT_EQ(beam.softness, light.opal_ray_softness);
}

TEST(OpalLight, ARayCrossesFromBeyondOneCornerToBeyondTheOther) {
  OpalLight light;
  engine::Rng rng;
  light.opal_ray_age = 0.0;
  light.opal_ray_duration = 4.0;
  light.opal_ray_width = 0.1f;
  light.opal_ray_width_end = 0.2f;
  light.opal_ray_strength = 1.0f;
  light.opal_ray_direction = {0.8f, 0.6f};
  const float span = 1.4f;
  const std::uint64_t untouched = rng.get_state();

  OpalBeam beam = light.update(0.0, true, rng);
  EXPECT_NEAR(beam.centre, -0.35f, 1e-6);
  EXPECT_NEAR(beam.strength, 0.0f, 1e-6);  // fading in
  light.opal_ray_age = 2.0;                 // half way: full strength, half the travel
  beam = light.update(0.0, true, rng);
  EXPECT_NEAR(beam.centre, -0.35f + (span + 0.7f) * 0.5f, 1e-5);
  EXPECT_NEAR(beam.width, 0.15f, 1e-6);
  EXPECT_NEAR(beam.strength, 1.0f, 1e-6);
  light.opal_ray_age = 3.7;  // in the last 12 %: fading out
  beam = light.update(0.0, true, rng);
  EXPECT_GT(beam.strength, 0.0f);
  EXPECT_LT(beam.strength, 1.0f);
  light.opal_ray_age = 4.0;
  beam = light.update(0.0, true, rng);
  EXPECT_NEAR(beam.centre, span + 0.35f, 1e-5);
  EXPECT_NEAR(beam.strength, 0.0f, 1e-6);
  EXPECT_EQ(rng.get_state(), untouched);

  // Reversed, the band runs from the far corner back.
  light.opal_ray_reverse = true;
  light.opal_ray_age = 0.0;
  EXPECT_NEAR(light.update(0.0, true, rng).centre, span + 0.35f, 1e-5);

  // A long frame moves the age by 0.1 s at most; passing the duration draws the next ray.
  light.opal_ray_age = 1.0;
  light.update(2.0, true, rng);
  EXPECT_NEAR(light.opal_ray_age, 1.1, 1e-9);
  light.opal_ray_age = 3.95;
  light.update(kFrame * 6, true, rng);
  EXPECT_LT(light.opal_ray_age, -0.25 + 1e-9);
  EXPECT_GE(light.opal_ray_age, -2.8);
  EXPECT_NE(rng.get_state(), untouched);
}

TEST(OpalLight, WithoutMotionAStillDimBandStandsMidScreen) {
  OpalLight light;
  engine::Rng rng;
  light.opal_ray_age = 1.5;
  light.opal_ray_duration = 6.0;
  const std::uint64_t state = rng.get_state();
  for (int i = 0; i < 30; ++i) {
    const OpalBeam beam = light.update(kFrame, false, rng);
    EXPECT_NEAR(beam.centre, 0.48f * (0.91f + 0.42f), 1e-6);
    EXPECT_FLOAT_EQ(beam.strength, 0.28f);
  }
  EXPECT_DOUBLE_EQ(light.opal_ray_age, 1.5);
  EXPECT_EQ(rng.get_state(), state);
}

}  // namespace
}  // namespace themes
