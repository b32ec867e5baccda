/*
 * Checks the motion of the finale's tokens and of the victory rain as plain numbers, without nodes
 * or drawing. Finale tokens are made once from a seeded generator, and token_pose then works out a
 * pose for any age without changing them. The rain works the other way: pose_rain writes the pose
 * into the drops themselves, so it has to run before their position, alpha or visibility is read,
 * and before rain_glow adds their trails and twinkles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "feedback/rewards/finale_model.hpp"
#include "feedback/rewards/victory_rain_model.hpp"

namespace feedback::rewards {
namespace {

using engine::Color;
using engine::Vector2;

const Vector2 kCenter{332, 500};
// The board reaches 295 below its centre, so its bottom edge is at y = 795.
const float kBoardBottom = kCenter.y + 295;

themes::RewardColors colors() {
  themes::RewardColors c;
  c.bottom = Color(0.8f, 0.2f, 0.3f);
  c.top = c.bottom.lightened(0.43f);
  return c;
}

int visible_tokens(const std::vector<FinaleToken>& tokens, float age, int motif) {
  int n = 0;
  // The visible flag counts as 0 or 1 when added, so the sum is the number of tokens shown.
  for (const FinaleToken& t : tokens) n += token_pose(t, age, motif, kBoardBottom, colors()).visible;
  return n;
}

TEST(RewardFinale, EightyEightTokensRingTheCentreAndAreGone254SecondsAfterAgeZero) {
  engine::Rng random;
  random.seed(7);
  const std::vector<FinaleToken> tokens = finale_tokens(kCenter, 0, random);
  ASSERT_EQ(tokens.size(), 88u);
  for (const FinaleToken& t : tokens) {
    const float from_centre = (t.p - kCenter).length();
    // The small margin absorbs float rounding, since the distance is worked out again from the
    // finished position.
    EXPECT_GE(from_centre, 95.0f - 1e-3f);
    EXPECT_LE(from_centre, 210.0f + 1e-3f);
    EXPECT_GE(t.size, 5.0f);
    EXPECT_LT(t.size, 13.0f);
    EXPECT_FALSE(t.reduced);
  }
  // This delay sets the end of the whole finale: 0.24 s of waiting plus a life of 2.3 s is 2.54 s,
  // which has to fit into FINALE_LIFE.
  EXPECT_FLOAT_EQ(tokens[2].delay, 0.24f);
  // Nothing before age 0, the first group at once, then all delay groups, none after 2.54 s.
  EXPECT_EQ(visible_tokens(tokens, -0.3f, 0), 0);
  // A third of the 88 tokens, rounded up, starts without delay; the others are still waiting at
  // 0.05 s.
  EXPECT_EQ(visible_tokens(tokens, 0.05f, 0), 30);
  EXPECT_EQ(visible_tokens(tokens, 1.0f, 0), 88);
  EXPECT_GT(visible_tokens(tokens, 2.5f, 0), 0);
  EXPECT_EQ(visible_tokens(tokens, 2.541f, 0), 0);
  EXPECT_LT(2.54f, FINALE_LIFE);
  // A seeded generator gives the same set again (the same clear looks the same).
  engine::Rng again;
  again.seed(7);
  EXPECT_EQ(finale_tokens(kCenter, 0, again)[40].p, tokens[40].p);
}

TEST(RewardFinale, WaterTokensRiseOthersFallAndDimBelowTheBoard) {
  FinaleToken t;
  t.p = kCenter;
  t.v = {0, -100};
  // At 2.29 s, just before its end, a token of size 10 has shrunk to 10 * (1 - 0.6 * 2.29 / 2.3),
  // about 4.03.
  t.size = 10;
  const TokenPose fall = token_pose(t, 1.5f, 0, kBoardBottom, colors());
  const TokenPose rise = token_pose(t, 1.5f, WATER_MOTIF, kBoardBottom, colors());
  // With 1.5 s squared being 2.25, the token is at 500 - 150 + 270 = 620 when it falls and at 500
  // - 150 - 101.25 = 248.75 when it rises.
  EXPECT_NEAR(fall.position.y, kCenter.y - 150 + 120 * 2.25f, 1e-3f);
  EXPECT_NEAR(rise.position.y, kCenter.y - 150 - 45 * 2.25f, 1e-3f);
  // Same age, one far below the board: 35 % of the other's alpha.
  FinaleToken low = t;
  // The start is low enough that the token is still below the edge after rising: 1395 - 150 -
  // 101.25 = 1143.75 against 795.
  low.p.y = kBoardBottom + 600;
  const TokenPose dim = token_pose(low, 1.5f, WATER_MOTIF, kBoardBottom, colors());
  const TokenPose lit = token_pose(t, 1.5f, WATER_MOTIF, kBoardBottom, colors());
  EXPECT_NEAR(dim.tint.a, 0.35f * lit.tint.a, 1e-5f);
  // The size shrinks to 40 %, the colour runs from bottom towards top by the seed.
  EXPECT_NEAR(token_pose(t, 2.29f, 0, kBoardBottom, colors()).size, 10 * (1 - 0.6f * 2.29f / 2.3f),
              1e-4f);
  EXPECT_EQ(fall.shine.r, colors().top.r);
}

TEST(RewardFinale, ClayCrumbsStartScatteredOverTheBoard) {
  engine::Rng random;
  random.seed(3);
  const std::vector<FinaleToken> tokens = finale_tokens(kCenter, CLAY_MOTIF, random);
  bool near_centre = false;
  for (const FinaleToken& t : tokens) {
    EXPECT_LE(std::abs(t.p.x - kCenter.x), 280.0f);
    EXPECT_GE(t.p.y - kCenter.y, -200.0f);
    EXPECT_LE(t.p.y - kCenter.y, 240.0f);
    // One token nearer than 90 is enough to tell the scatter from the ring, whose tokens keep at
    // least 95 from the centre.
    near_centre = near_centre || (t.p - kCenter).length() < 90.0f;
  }
  EXPECT_TRUE(near_centre);
}

TEST(VictoryRain, TwentyDropsInEightLanesLeaveTheBoardByAbout108Seconds) {
  std::vector<RainDrop> drops = rain_drops();
  ASSERT_EQ(drops.size(), 20u);
  // Lanes 2, 5, 0, 7, 3, 6, 1, 4, starting 80 units above the board's top edge.
  for (int n = 0; n < 8; ++n) {
    // The first drop takes lane 2 and starts at 8 + 2 * 74 + 36 = 192, the middle of that column.
    // Drop 8 begins the lanes again from the first.
    EXPECT_FLOAT_EQ(drops[std::size_t(n)].start.x, 8 + RAIN_LANES[std::size_t(n)] * 74 + 36);
    EXPECT_FLOAT_EQ(drops[std::size_t(n)].start.y, -72);
    EXPECT_FLOAT_EQ(drops[std::size_t(n)].scale, 1.0f);
  }
  EXPECT_FLOAT_EQ(drops[8].start.x, drops[0].start.x);
  EXPECT_FLOAT_EQ(drops[9].scale, 0.42f + 0.13f * 4);
  // A negative delay means the drop is already 0.06 s into its fall at age 0, so it is on screen
  // at once.
  EXPECT_FLOAT_EQ(drops[0].delay, -0.06f);
  float last = 0.0f;
  for (const RainDrop& d : drops) {
    // Falling its duration covers the whole travel of 734 units.
    EXPECT_NEAR(d.velocity * d.duration + 0.5f * d.gravity * d.duration * d.duration, 734.0f, 0.05f);
    // Finds the moment the last drop ends. The pose at 1.09 s, just past it, must therefore show
    // none.
    last = std::max(last, d.delay + d.duration);
  }
  EXPECT_GT(last, 0.95f);
  EXPECT_LE(last, 1.09f);
  pose_rain(drops, 1.09f);
  for (const RainDrop& d : drops) EXPECT_FALSE(d.visible);
  EXPECT_LT(last, RAIN_LIFE);
}

TEST(VictoryRain, DropsFallSwayFadeOutAndLeaveTrailsAndTwinkles) {
  std::vector<RainDrop> drops = rain_drops();
  pose_rain(drops, 0.0f);
  EXPECT_TRUE(drops[0].visible);   // started slightly advanced
  EXPECT_FALSE(drops[5].visible);  // waits 0.07 s
  pose_rain(drops, 0.3f);
  const RainDrop& d = drops[1];
  const float e = 0.3f - d.delay, t = e / d.duration;
  EXPECT_NEAR(d.center.y, -72 + d.velocity * e + 0.5f * d.gravity * e * e, 1e-3f);
  // The sway is half a sine wave over the fall, zero at both ends, so a drop leaves its lane and
  // comes back to it. For drop 1 it peaks half way at sin(2.3) * 22, about 16.4 units.
  EXPECT_NEAR(d.center.x - d.start.x, std::sin(engine::kPi * t) * std::sin(2.3f) * 22, 1e-3f);
  EXPECT_FLOAT_EQ(d.alpha, 1.0f);
  std::vector<RainTrail> trails;
  std::vector<RainTwinkle> twinkles;
  // The trails are appended in drop order, three for each lit drop and none for the others, and
  // the checks below rely on that order.
  for (std::size_t n = 0; n < drops.size(); ++n) rain_glow(drops[n], int(n), 0.3f, false, trails, twinkles);
  int lit = 0;
  for (const RainDrop& drop : drops) lit += drop.alpha > 0;
  EXPECT_EQ(trails.size(), std::size_t(3 * lit));
  for (const RainTrail& trail : trails) {
    EXPECT_GE(trail.rect.size.y, 55.0f);
    EXPECT_LE(trail.rect.size.y, 190.0f);
  }
  // The clay look's trails glow at 0.70 instead of 0.85.
  std::vector<RainTrail> matte;
  rain_glow(drops[1], 1, 0.3f, true, matte, twinkles);
  // Drop 0 fills trails 0 to 2, so trails[4] is the second trail of drop 1, the same one as
  // matte[1] in the fresh list. Only the glow differs between them.
  EXPECT_NEAR(matte[1].color.a / trails[4].color.a, 0.70f / 0.85f, 1e-5f);
  // The trail texture: brightest in the middle column near the bottom, cut off at the end.
  EXPECT_GT(trail_alpha(16, 100), trail_alpha(2, 100));
  EXPECT_GT(trail_alpha(16, 100), trail_alpha(16, 20));
  EXPECT_LT(trail_alpha(16, 127), 0.01f);
}

}  // namespace
}  // namespace feedback::rewards
