// The clay score heart's rules without a GPU: energy, pose, placement and the crumb bursts.

#include <gtest/gtest.h>

#include <cmath>

#include "themes/zudev/heart/heart_rules.hpp"

namespace themes {
namespace {

TEST(ClayHeartRules, EnergyRisesWithTheCombo) {
  struct Case {
    int combo;
    float energy;
  };
  for (const Case c : {Case{-2, 0.0f}, Case{0, 0.0f}, Case{1, 0.1763f}, Case{4, 0.4093f}, Case{10, 0.6099f},
                       Case{50, 1.0f}, Case{400, 1.0f}}) {
    EXPECT_NEAR(clay_heart_energy(c.combo), c.energy, 1e-4) << c.combo;
  }
}

TEST(ClayHeartRules, PoseFromBeatAndHit) {
  struct Case {
    float energy, pulse, hit, scale, height, press;
  };
  for (const Case c : {Case{1.0f, 1.0f, 1.0f, 1.52f, 0.335f, 0.25f},
                       // Reduced motion: the game node holds the beat and the hit at 0.
                       Case{0.6099f, 0.0f, 0.0f, 1.22f, 0.30f, 0.0f}, Case{1.0f, 0.0f, 1.0f, 1.42f, 0.30f, 0.0f},
                       Case{0.5f, 1.0f, 0.0f, 1.27f, 0.3175f, 0.125f}}) {
    const ClayHeartPose pose = clay_heart_pose(c.energy, c.pulse, c.hit);
    EXPECT_NEAR(pose.scale, c.scale, 1e-5);
    EXPECT_NEAR(pose.height, c.height, 1e-5);
    EXPECT_NEAR(pose.press, c.press, 1e-5);
  }
}

TEST(ClayHeartRules, BodiesStandAtTheDiamondOffsetsAroundTheLabel) {
  const engine::Vector2 centre = clay_heart_centre({100.0f, 40.0f, 200.0f, 60.0f});
  EXPECT_EQ(centre, (engine::Vector2{200.0f, 74.0f}));
  EXPECT_EQ(clay_heart_body_point(centre, 1.0f, 0), (engine::Vector2{200.0f, 93.0f}));
  const engine::Vector2 left = clay_heart_body_point(centre, 1.22f, 1);
  EXPECT_NEAR(left.x, 200.0f - 35.3f * 1.22f, 1e-4);
  EXPECT_NEAR(left.y, 74.0f - 16.3f * 1.22f, 1e-4);
  EXPECT_NEAR(clay_heart_body_point(centre, 1.22f, 2).x, 200.0f + 35.3f * 1.22f, 1e-4);
}

TEST(ClayHeartRules, OnlyARiseSeenInTheLastActiveFrameBursts) {
  ClayHeartBurstWatch watch;
  EXPECT_FALSE(watch.sync(true, 7, false));  // the first active frame never bursts
  EXPECT_TRUE(watch.sync(true, 8, false));
  EXPECT_FALSE(watch.sync(true, 8, false));
  EXPECT_TRUE(watch.sync(true, 30, false));   // a jump is one burst
  EXPECT_FALSE(watch.sync(true, 2, false));   // a fall
  EXPECT_FALSE(watch.sync(true, 0, false));   // a reset
  EXPECT_TRUE(watch.sync(true, 1, false));    // the next rise bursts
  EXPECT_FALSE(watch.sync(false, 5, false));  // inactive forgets what it saw
  EXPECT_EQ(watch.previous_combo, -1);
  EXPECT_FALSE(watch.sync(true, 9, false));
  EXPECT_FALSE(watch.sync(true, 10, true));   // reduced motion: no burst, and none later
  EXPECT_FALSE(watch.sync(true, 10, false));
}

TEST(ClayHeartRules, ABurstIsARingOfSixteenWithinTheCrumbCap) {
  const engine::Vector2 centre{300.0f, 80.0f};
  const std::vector<ClayHeartCrumb> ring = clay_heart_burst(centre, 0.5f, 512);
  ASSERT_EQ(ring.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    const ClayHeartCrumb& crumb = ring[static_cast<std::size_t>(i)];
    const float angle = static_cast<float>(i) * 2.39996f + 0.5f;
    EXPECT_NEAR(crumb.angle, angle, 1e-5);
    EXPECT_NEAR(crumb.point.distance_to(centre), 46.0f, 1e-3);
    EXPECT_NEAR(crumb.point.x, centre.x + 46.0f * std::cos(angle), 1e-3);
    EXPECT_NEAR(crumb.life, 0.65f + 0.07f * static_cast<float>(i % 4), 1e-6);
    EXPECT_NEAR(crumb.size.y, 0.75f * crumb.size.x, 1e-6);
    EXPECT_NEAR(crumb.velocity.y, 0.7f + 0.08f * static_cast<float>(i % 4), 1e-6);
    EXPECT_NEAR(crumb.velocity.z, std::sin(angle) * (0.8f + 0.15f * static_cast<float>(i % 3)), 1e-5);
    EXPECT_FLOAT_EQ(crumb.height, 0.35f);
  }
  EXPECT_FLOAT_EQ(ring[3].size.x, 0.077f);
  // 500 live crumbs leave room for twelve; at the cap none come.
  EXPECT_EQ(clay_heart_burst(centre, 0.0f, 512 - 500).size(), 12u);
  EXPECT_TRUE(clay_heart_burst(centre, 0.0f, 0).empty());
  EXPECT_TRUE(clay_heart_burst(centre, 0.0f, -4).empty());
}

}  // namespace
}  // namespace themes
