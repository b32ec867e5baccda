// The juice records behind the placement sparks: caps, delays and the end of the update.

#include <gtest/gtest.h>

#include "game/presentation_juice_model.hpp"

namespace game {
namespace {

// Leaves the direction at its default. The origin of (100, 100) is the position the delay test
// compares against.
feedback::BurstRequest burst_of(int count, bool celebration = false, float delay = 0.0f) {
  feedback::BurstRequest request;
  request.origin = {100, 100};
  request.tint = engine::Color(0.2f, 0.6f, 1.0f, 1.0f);
  request.count = count;
  request.celebration = celebration;
  request.delay = delay;
  return request;
}

// The first two bursts ask for 230 sparks and are held to 220. A celebration of 34 then replaces
// as many old sparks, so it fills the indices from 220 - 34 = 186 on.
TEST(JuiceParticles, BurstsStayWithinTheCapAndACelebrationMakesRoomForItself) {
  JuiceParticles juice(7);
  juice.burst(burst_of(200));
  juice.burst(burst_of(30));
  EXPECT_EQ(juice.sparks().size(), 220u);
  juice.burst(burst_of(34, true));
  ASSERT_EQ(juice.sparks().size(), 220u);
  // The 34 oldest went; the newest 34 are the celebration.
  for (std::size_t i = 0; i < juice.sparks().size(); ++i) {
    EXPECT_EQ(juice.sparks()[i].celebration, i >= 186u) << i;
  }
  // A celebration larger than the cap is cut to it as well.
  juice.burst(burst_of(500, true));
  EXPECT_EQ(juice.sparks().size(), 220u);
}

TEST(JuiceParticles, ADirectedSparkLeavesWithinItsConeAndARingPastTheCapIsDropped) {
  JuiceParticles juice(11);
  feedback::BurstRequest request = burst_of(40);
  request.direction = {1, 0};
  juice.burst(request);
  for (const JuiceSpark& spark : juice.sparks()) {
    // The cone of 0.65 rad to either side of the x axis is narrower than a quarter turn, so each
    // spark must move to the right.
    EXPECT_GT(spark.velocity.x, 0.0f);
    EXPECT_LE(std::abs(spark.angle), 0.65f);
  }
  for (int i = 0; i < 13; ++i) juice.ring({{0, 0}, engine::Color(1, 1, 1, 1), 50.0f});
  EXPECT_EQ(juice.rings().size(), 12u);
}

TEST(JuiceParticles, ADelayedSparkWaitsStillAndEverythingDiesOut) {
  JuiceParticles juice(3);
  juice.burst(burst_of(1, false, 0.2f));
  juice.ring({{0, 0}, engine::Color(1, 1, 1, 1), 50.0f});
  juice.update(0.1);
  ASSERT_EQ(juice.sparks().size(), 1u);
  EXPECT_EQ(juice.sparks()[0].position, engine::Vector2(100, 100));
  // At 0.25 s in total the spark is 0.05 s past its delay and must have moved.
  juice.update(0.15);
  EXPECT_NE(juice.sparks()[0].position, engine::Vector2(100, 100));
  // A ring lives 0.38 s, a spark at most 0.65 s after its delay.
  juice.update(0.14);
  EXPECT_TRUE(juice.rings().empty());
  // These 0.67 s bring the total to about 1.06 s, beyond the latest possible end of the spark at
  // 0.2 + 0.65 = 0.85 s.
  for (int i = 0; i < 40; ++i) juice.update(1.0 / 60.0);
  EXPECT_TRUE(juice.empty());
  juice.burst(burst_of(5));
  juice.clear();
  EXPECT_TRUE(juice.empty());
}

}  // namespace
}  // namespace game
