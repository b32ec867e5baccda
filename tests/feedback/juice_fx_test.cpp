// The juice records: caps and drop rules of every list, start delays, the look families of new
// particles, chips, and the end of the update once the last record has died.

#include "feedback/juice_fx.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/texture.hpp"

namespace feedback {
namespace {

const Color kTint(0.2f, 0.6f, 1.0f, 1.0f);

BurstRequest burst_of(int count, bool celebration = false, float delay = 0.0f) {
  BurstRequest request;
  request.origin = {100, 100};
  request.tint = kTint;
  request.count = count;
  request.celebration = celebration;
  request.delay = delay;
  return request;
}

TEST(JuiceFX, BurstsStayWithinTheCapAndACelebrationMakesRoomForItself) {
  JuiceFX juice(7);
  juice.burst(burst_of(200));
  juice.burst(burst_of(30));  // only 20 fit
  EXPECT_EQ(juice.particles().size(), 220u);
  juice.burst(burst_of(34, true));
  ASSERT_EQ(juice.particles().size(), 220u);
  // The 34 oldest went; the newest 34 are the celebration, thrown upward.
  for (std::size_t i = 0; i < juice.particles().size(); ++i) {
    const JuiceParticle& q = juice.particles()[i];
    EXPECT_EQ(q.celebration, i >= 186u) << i;
    if (q.celebration) {
      EXPECT_LT(q.v.y, -94.0f);
      EXPECT_GE(q.life, 1.0f);
    }
  }
  juice.burst(burst_of(500, true));
  EXPECT_EQ(juice.particles().size(), 220u);
}

TEST(JuiceFX, RingsAndMotifsPastTheirCapAreDroppedALineEdgePushesOutTheOldest) {
  JuiceFX juice(11);
  for (int i = 0; i < 13; ++i) juice.ring({{float(i), 0}, kTint, 50.0f});
  ASSERT_EQ(juice.rings().size(), 12u);
  EXPECT_EQ(juice.rings().back().p.x, 11.0f);  // the 13th never joined
  for (int kind : {0, 3, 7, 8, -1, 12}) juice.accent({{0, 0}, kTint, kind});
  EXPECT_TRUE(juice.motifs().empty());
  for (int i = 0; i < 13; ++i) juice.accent({{float(i), 0}, kTint, 1 + i % 2});
  ASSERT_EQ(juice.motifs().size(), 12u);
  EXPECT_EQ(juice.motifs().back().p.x, 11.0f);
  for (int i = 0; i < 33; ++i) juice.line_edge({{float(i), 0}, {1, 0}, nullptr, kTint, i % 8});
  ASSERT_EQ(juice.line_edges().size(), 32u);
  EXPECT_EQ(juice.line_edges().front().p.x, 1.0f);  // the first went
  EXPECT_EQ(juice.line_edges().back().p.x, 32.0f);
  // Lines count up to 5, and a line edge waits 0.035 s before it shows.
  for (const JuiceLineEdge& edge : juice.line_edges()) {
    EXPECT_GE(edge.lines, 1);
    EXPECT_LE(edge.lines, 5);
    EXPECT_FLOAT_EQ(edge.life, 0.38f + 0.042f * float(edge.lines));
    EXPECT_FLOAT_EQ(edge.age, -0.035f);
  }
}

TEST(JuiceFX, ADelayedSparkWaitsStillAndItsLifeCountsFromTheEndOfTheDelay) {
  JuiceFX juice(3);
  juice.burst(burst_of(1, false, 0.2f));
  const float life = juice.particles()[0].life;
  juice.ring({{0, 0}, kTint, 50.0f});
  juice.update(0.1);
  ASSERT_EQ(juice.particles().size(), 1u);
  EXPECT_EQ(juice.particles()[0].p, Vector2(100, 100));
  juice.update(0.15);
  EXPECT_NE(juice.particles()[0].p, Vector2(100, 100));
  // A ring lives 0.38 s.
  juice.update(0.14);
  EXPECT_TRUE(juice.rings().empty());
  // Alive until its own life has passed after the delay (0.19 s of it so far).
  juice.update(life - 0.19 - 0.01);
  EXPECT_EQ(juice.particles().size(), 1u);
  juice.update(0.02);
  EXPECT_TRUE(juice.empty());
}

TEST(JuiceFX, TheLookFlagsChooseTheFamilyOfNewParticlesOnly) {
  JuiceFX juice(5);
  juice.burst(burst_of(100));
  int stars = 0;
  for (const JuiceParticle& q : juice.particles()) {
    EXPECT_FALSE(q.shard || q.heart);
    stars += q.star ? 1 : 0;
  }
  EXPECT_GT(stars, 10);  // one in four
  EXPECT_LT(stars, 45);

  juice.set_look_flags(false, false, true);  // glass
  juice.burst(burst_of(100));
  for (std::size_t i = 100; i < 200; ++i) {
    EXPECT_TRUE(juice.particles()[i].shard);
    EXPECT_FALSE(juice.particles()[i].star);
  }
  EXPECT_FALSE(juice.particles()[0].shard);  // alive already: kept its kind

  juice.clear();
  juice.set_look_flags(true, true, false);  // plush and rounded
  juice.burst(burst_of(100));
  int hearts = 0;
  for (const JuiceParticle& q : juice.particles()) {
    EXPECT_FALSE(q.star);
    hearts += q.heart ? 1 : 0;
  }
  EXPECT_GT(hearts, 35);  // more than every second
  EXPECT_LT(hearts, 75);
}

TEST(JuiceFX, ChipsCarryTheirTextureAndLifeAndGoAloneOnClearChips) {
  JuiceFX juice(9);
  juice.burst(burst_of(5));
  BurstRequest chips = burst_of(6);
  chips.chip = engine::make_placeholder_texture();
  chips.chip_life = 0.9f;
  chips.power = 2.0f;  // sizes stop growing at power 1.5
  juice.burst(chips);
  ASSERT_EQ(juice.particles().size(), 11u);
  for (std::size_t i = 5; i < 11; ++i) {
    const JuiceParticle& q = juice.particles()[i];
    EXPECT_EQ(q.chip, chips.chip);
    EXPECT_FLOAT_EQ(q.life, 0.9f);
    EXPECT_GE(q.size, 4.8f * 1.5f);
    EXPECT_LE(q.size, 7.2f * 1.5f);
  }
  juice.clear_chips();
  ASSERT_EQ(juice.particles().size(), 5u);
  for (const JuiceParticle& q : juice.particles()) EXPECT_EQ(q.chip, nullptr);
}

TEST(JuiceFX, ADirectedSparkLeavesWithinItsCone) {
  JuiceFX juice(11);
  BurstRequest request = burst_of(40);
  request.direction = {1, 0};
  juice.burst(request);
  for (const JuiceParticle& q : juice.particles()) {
    EXPECT_GT(q.v.x, 0.0f);
    EXPECT_LE(std::abs(q.angle), 0.65f);
  }
}

}  // namespace
}  // namespace feedback
