// The felt clear's timing: lifetime, bonus and remaining time by tier, the word and its combo
// captions, the spring that waits for the word, the beads of each cleared line and their
// stagger, the puffs by tier and the motifs drifting away from the word.

#include <gtest/gtest.h>

#include <cmath>

#include "feedback/line_clears/felt/felt_tables.hpp"
#include "feedback/line_clears/felt/felt_timing.hpp"
#include "feedback/line_clears/lettering/progression_tables.hpp"

namespace line_clears::felt {
namespace {

TEST(FeltTiming, AOneLineClearIsAPlainSauberWithOneBarePuff) {
  EXPECT_EQ(WORDS[0], "Sauber!");
  EXPECT_FALSE(shows_combo(1));
  EXPECT_TRUE(shows_combo(2));
  EXPECT_DOUBLE_EQ(lifetime(1), 1.93);
  EXPECT_DOUBLE_EQ(bonus_time(1), 0.96);
  EXPECT_NEAR(word_time(1), 0.23, 1e-12);
  const std::vector<PuffSite> sites = puff_sites(1, 200.0f);
  ASSERT_EQ(sites.size(), 1u);
  EXPECT_EQ(sites[0].center, (engine::Vector2{0.0f, 43.0f}));
  EXPECT_TRUE(sites[0].motif.empty());
  EXPECT_EQ(FELT_TILES[0], "tile-pink");
}

TEST(FeltTiming, RemainingTimeCountsDownTheTiersLifetime) {
  for (int tier = 1; tier <= 8; ++tier) {
    EXPECT_DOUBLE_EQ(remaining(tier, 0.0), FELT_DURATIONS[std::size_t(tier - 1)]) << tier;
    EXPECT_NEAR(remaining(tier, 0.5), FELT_DURATIONS[std::size_t(tier - 1)] - 0.5, 1e-12);
  }
  EXPECT_DOUBLE_EQ(remaining(7, 0.0), 3.45);
  EXPECT_DOUBLE_EQ(remaining(8, 0.0), 3.70);
  EXPECT_DOUBLE_EQ(remaining(3, 10.0), 0.0);
  EXPECT_DOUBLE_EQ(lifetime(12), lifetime(8));  // tiers clamp to 8
}

TEST(FeltTiming, PuffCountsAndMotifsByTier) {
  const int counts[] = {1, 2, 3, 3, 3, 4, 4, 5};
  for (int tier = 1; tier <= 8; ++tier) {
    const auto sites = puff_sites(tier, 100.0f);
    EXPECT_EQ(int(sites.size()), counts[tier - 1]) << tier;
    for (const PuffSite& s : sites) EXPECT_EQ(s.motif.empty(), tier == 1);
  }
  EXPECT_FLOAT_EQ(puff_sites(2, 100.0f)[0].center.x, -79.0f);  // in units of the caption edge
}

TEST(FeltSpring, ZeroBeforeTheWordAndDiedAwaySoonAfter) {
  for (double t : {-1.0, -0.1, 0.0}) {
    EXPECT_DOUBLE_EQ(spring(t), 0.0) << t;
    const SpringPose pose = spring_pose(4, t);
    EXPECT_FLOAT_EQ(pose.scale.x, 1.0f);
    EXPECT_FLOAT_EQ(pose.scale.y, 1.0f);
    EXPECT_FLOAT_EQ(pose.baseline_drop, 0.0f);
  }
  EXPECT_GT(std::abs(spring(0.05)), 0.3);
  for (double t = 0.6; t < 2.0; t += 0.01) EXPECT_LT(std::abs(spring(t)), 0.01) << t;
  // More lines squash harder.
  EXPECT_LT(spring_pose(8, 0.05).scale.y, spring_pose(1, 0.05).scale.y);
}

TEST(FeltBeads, SevenPerLineOpeningFromTheMiddleAndStaggeredByLine) {
  const LineAxis row{{-295, -139}, {295, -139}, false};
  const LineAxis column{{-102, -176}, {-102, 414}, true};
  EXPECT_TRUE(beads({row}, 0.024).empty());  // not yet
  const std::vector<SoftSpot> one = beads({row}, 0.2);
  ASSERT_EQ(one.size(), 7u);
  EXPECT_FLOAT_EQ(one[3].center.x, 0.0f);  // the middle bead
  EXPECT_LT(one[0].center.x, one[6].center.x);

  EXPECT_DOUBLE_EQ(bead_start(1) - bead_start(0), 0.037);
  // Just after the row's beads appear the column's are still hidden.
  const double first_row = bead_start(0) + 0.03;
  const std::vector<SoftSpot> early = beads({row, column}, first_row);
  EXPECT_EQ(early.size(), 7u);
  EXPECT_EQ(early[0].center.y, -139.0f);
  EXPECT_EQ(beads({row, column}, first_row + 0.037).size(), 14u);
  EXPECT_TRUE(beads({row, column}, 1.0).empty());  // faded away
}

TEST(FeltPuff, ShowsOnlyInItsWindowWithSixPlusTierTufts) {
  EXPECT_FALSE(puff(3, 0, {}, 0.0, 1.0f).shown);
  EXPECT_FALSE(puff(3, 0, {}, 1.28, 1.0f).shown);
  const PuffDrawing p = puff(3, 0, {10, 20}, 0.3, 1.0f);
  ASSERT_TRUE(p.shown);
  EXPECT_EQ(p.body.center, (engine::Vector2{10, 20}));
  EXPECT_EQ(p.tufts.size(), 9u);  // all of them are out at 0.3 s
}

TEST(FeltMotif, DriftsAwayFromTheWordAndKeepsItsAspect) {
  const MotifPose upper_left = motif(3, {-80, -25}, 0.5, 1.0f, 0.7f, 1.5f);
  ASSERT_TRUE(upper_left.shown);
  EXPECT_LT(upper_left.point.x, -80.0f);
  EXPECT_LT(upper_left.point.y, -25.0f);
  EXPECT_LT(upper_left.rotation, 0.0f);
  const MotifPose lower_right = motif(3, {80, 60}, 0.5, 1.0f, 0.7f, 1.0f);
  EXPECT_GT(lower_right.point.x, 80.0f);
  EXPECT_GT(lower_right.point.y, 60.0f);
  // Once its spring has settled, width over height is the image's.
  const MotifPose settled = motif(3, {80, 60}, 1.3, 1.0f, 0.7f, 1.5f);
  ASSERT_TRUE(settled.shown);
  EXPECT_NEAR(settled.size.x / settled.size.y, 1.5f, 0.02f);
  EXPECT_FALSE(motif(3, {80, 60}, 0.0, 1.0f, 0.7f, 1.0f).shown);
}

TEST(FeltPalette, FiveFeltColoursAndALightenedFirst) {
  const auto colors = palette(1);
  ASSERT_EQ(colors.size(), 6u);
  EXPECT_EQ(colors[1], engine::Color::hex_rgb(0xE7589A));
  EXPECT_NEAR(colors[5].r, 1.0f, 1e-6);
  EXPECT_NEAR(colors[5].b, 0xEB / 255.0f + (1 - 0xEB / 255.0f) * 0.64f, 1e-6);
  EXPECT_FLOAT_EQ(title_width_limit(1), 440.0f);
  EXPECT_FLOAT_EQ(title_width_limit(8), 522.0f);
  EXPECT_FLOAT_EQ(title_scale(8), 1.0f + 0.048f * 7);
}

}  // namespace
}  // namespace line_clears::felt
