// The four-slot impulse buffer of the Neon and Apricot backdrops: oldest first, inert where
// empty, aged only while moving, and never carried into another look.

#include "themes/shared/surface_impulses.hpp"

#include <gtest/gtest.h>

namespace themes {
namespace {

constexpr int kNeon = 1;
constexpr int kApricot = 2;
constexpr double kFrame = 1.0 / 60.0;

TEST(SurfaceImpulses, AFifthPlacementReplacesTheOldestAndEmptySlotsAreInert) {
  SurfaceImpulses impulses;
  impulses.sync(kFrame, true, kNeon, false);
  for (const SurfaceImpulse& slot : impulses.buffer()) EXPECT_EQ(slot, SurfaceImpulses::INERT);

  for (int i = 0; i < 5; ++i) {
    impulses.queue({0.1f * float(i + 1), 0.5f}, 1.0f + 0.32f * float(i), kNeon, false);
    impulses.sync(0.5, true, kNeon, false);
  }
  // The first placement is gone; the other four stay in age order, oldest first.
  const auto& buffer = impulses.buffer();
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(buffer[std::size_t(i)].x, 0.1f * float(i + 2)) << "slot " << i;
    EXPECT_FLOAT_EQ(buffer[std::size_t(i)].age, 0.1f * float(4 - i)) << "slot " << i;
  }

  // Only the synced buffer reaches the shader: one entry and three inert slots.
  SurfaceImpulses one;
  one.queue({0.4f, 0.6f}, 1.64f, kApricot, false);
  one.sync(kFrame, true, kApricot, false);
  EXPECT_EQ(one.buffer()[0], (SurfaceImpulse{0.4f, 0.6f, float(kFrame), 1.64f}));
  for (int i = 1; i < 4; ++i) EXPECT_EQ(one.buffer()[std::size_t(i)], SurfaceImpulses::INERT);
}

TEST(SurfaceImpulses, EntriesAgeWhileMovingAndLeaveAfterTheirLife) {
  SurfaceImpulses impulses;
  impulses.queue({0.5f, 0.5f}, 1.0f, kNeon, false);
  // Standing still (a page, game over, the settings) freezes the age.
  for (int i = 0; i < 300; ++i) impulses.sync(kFrame, false, kNeon, false);
  ASSERT_EQ(impulses.events().size(), 1u);
  EXPECT_FLOAT_EQ(impulses.events()[0].age, 0.0f);
  // A long frame counts as 0.1 s: after 31 of them the entry is 3.1 s old and stays; two more
  // take it past its 3.2 s life.
  for (int i = 0; i < 31; ++i) impulses.sync(1.0, true, kNeon, false);
  ASSERT_EQ(impulses.events().size(), 1u);
  EXPECT_NEAR(impulses.events()[0].age, 3.1f, 1e-4f);
  impulses.sync(1.0, true, kNeon, false);
  impulses.sync(1.0, true, kNeon, false);
  EXPECT_TRUE(impulses.events().empty());
  EXPECT_EQ(impulses.buffer()[0], SurfaceImpulses::INERT);
}

TEST(SurfaceImpulses, OnlyTheLookTheyBelongToReceivesThem) {
  SurfaceImpulses impulses;
  impulses.queue({0.2f, 0.3f}, 1.0f, kNeon, false);
  impulses.queue({0.3f, 0.3f}, 1.0f, kNeon, false);
  // Switching from Neon to Apricot drops them all at once.
  impulses.sync(kFrame, true, kApricot, false);
  EXPECT_TRUE(impulses.events().empty());
  EXPECT_EQ(impulses.theme(), kApricot);
  // So does a Neon placement after the switch (the list belonged to Apricot).
  impulses.queue({0.3f, 0.3f}, 1.0f, kApricot, false);
  impulses.queue({0.6f, 0.3f}, 1.0f, kNeon, false);
  ASSERT_EQ(impulses.events().size(), 1u);
  EXPECT_FLOAT_EQ(impulses.events()[0].x, 0.6f);

  // Other looks and reduced motion queue nothing; reduced motion also empties the list.
  impulses.queue({0.5f, 0.5f}, 1.0f, 0, false);
  impulses.queue({0.5f, 0.5f}, 1.0f, kNeon, true);
  EXPECT_EQ(impulses.events().size(), 1u);
  impulses.sync(kFrame, false, kNeon, true);
  EXPECT_TRUE(impulses.events().empty());
}

TEST(SurfaceImpulses, StrengthGrowsWithTheLinesUpToFive) {
  const float expected[] = {1.00f, 1.32f, 1.64f, 1.96f, 2.28f, 2.60f, 2.60f};
  for (int lines = 0; lines <= 6; ++lines) {
    EXPECT_NEAR(SurfaceImpulses::strength_for_lines(lines), expected[lines], 1e-6f) << lines;
  }
}

}  // namespace
}  // namespace themes
