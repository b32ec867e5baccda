// The toybox look's curves at the printed values: the block art a tint wears, the pickup squash
// and the floating offset of a held piece, the landing squash and settle depth, the contact
// press, the score heart's pop, the board bump and the chip counts.

#include "themes/graphit/toybox_rules.hpp"

#include <gtest/gtest.h>

namespace themes::toybox {
namespace {

void expect_near(Vector2 actual, Vector2 expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

constexpr int kBlue = 0, kYellow = 1, kPurple = 2, kGreen = 3, kRed = 4;

TEST(ToyboxColorIndex, OnlyHueCountsAndColourlessTintsAreRed) {
  struct Case {
    Color tint;
    int slot;
    const char* what;
  };
  for (const Case& c : {
           Case{Color::hex_rgb(0x808080), kRed, "grey"},
           Case{Color::hex_rgb(0xFFFFFF), kRed, "white"},
           Case{Color::hex_rgb(0x000000), kRed, "black"},
           Case{Color::hex_rgb(0x00AAEE), kBlue, "blue itself"},
           Case{Color::hex_rgb(0x00AAEE).lightened(0.6f), kBlue, "lightened blue"},
           Case{Color::hex_rgb(0x83C900).darkened(0.7f), kGreen, "darkened green"},
           Case{Color::hex_rgb(0x8E34D9).with_alpha(0.5f), kPurple, "half-clear purple"},
           Case{Color::hex_rgb(0xFFBE00), kYellow, "yellow"},
           // Another look's colours land on the nearest toybox hue.
           Case{Color::hex_rgb(0xFF467D), kRed, "pink"},
           Case{Color::hex_rgb(0x21E899), kBlue, "mint, nearer blue than green"},
       }) {
    EXPECT_EQ(color_index(c.tint), c.slot) << c.what;
  }
}

TEST(ToyboxColorIndex, AHueHalfwayBetweenTwoSlotsKeepsTheEarlierOne) {
  // Halfway between yellow (slot 1) and green (slot 3), and between blue (0) and purple (2).
  const auto& palette = toybox_palette();
  for (const auto& [earlier, later] : {std::pair{kYellow, kGreen}, std::pair{kBlue, kPurple}}) {
    const float mid =
        0.5f * (palette[std::size_t(earlier)].get_h() + palette[std::size_t(later)].get_h());
    EXPECT_EQ(color_index(Color::from_hsv(mid, 0.8f, 0.9f)), earlier) << "hue " << mid;
  }
}

TEST(ToyboxPickup, ScaleRunsFromTheTrayScaleThroughItsSquashAndStretchToOne) {
  constexpr float kStrength = 1.15f;
  expect_near(pickup_scale(0.48f, 0.0, kStrength), {0.48f, 0.48f}, 1e-6f, "p 0");
  for (const float tray : {0.3f, 0.48f, 0.75f, 1.0f}) {
    expect_near(pickup_scale(tray, 1.0, kStrength), {1, 1}, 1e-6f, "p 1");
  }
  expect_near(pickup_scale(0.48f, 0.18, kStrength), {0.736f, 0.586f}, 1e-3f, "press peak");
  expect_near(pickup_scale(0.48f, 0.62, kStrength), {0.933f, 1.079f}, 1e-3f, "lift peak");
  expect_near(pickup_scale(0.48f, 0.8, kStrength), {0.974f, 1.081f}, 1e-3f, "p 0.8");
  // Without strength it is the bare ease, uniform.
  const Vector2 bare = pickup_scale(0.48f, 0.18, 0.0f);
  EXPECT_FLOAT_EQ(bare.x, bare.y);
}

TEST(ToyboxPickup, HeldArtRisesFromTheFingerWithAnOvershoot) {
  expect_near(drag_art_offset(0.0, 160.0f, false), {0, 160}, 1e-4f, "on the finger");
  expect_near(drag_art_offset(0.45, 160.0f, false), {-12.0f, 11.0f}, 0.06f, "rising");
  expect_near(drag_art_offset(0.725, 160.0f, false), {-14.5f, -25.3f}, 0.06f, "overshoot");
  expect_near(drag_art_offset(1.0, 160.0f, false), HELD_OFFSET, 1e-4f, "resting");
  for (const double p : {0.0, 0.3, 1.0}) {
    expect_near(drag_art_offset(p, 160.0f, true), HELD_OFFSET, 0.0f, "reduced motion");
  }
  EXPECT_DOUBLE_EQ(pickup_ease(0.0, true), 1.0);
  EXPECT_NEAR(pickup_ease(0.5, false), 0.875, 1e-9);
}

TEST(ToyboxLanding, SquashAndSettleDepthFollowTheImpactStrength) {
  struct Case {
    float strength;
    Vector2 landing;
    Vector2 stretch;
    float depth;
  };
  for (const Case& c : {Case{0.0f, {1, 1}, {1, 1}, 0.0f},
                        Case{1.15f, {1.06325f, 0.862f}, {0.9793f, 1.07015f}, 0.897f},
                        Case{2.0f, {1.11f, 0.76f}, {0.964f, 1.122f}, 1.0f}}) {
    expect_near(landing_scale(c.strength), c.landing, 1e-5f, "landing");
    expect_near(settle_stretch(c.strength), c.stretch, 1e-5f, "stretch");
    EXPECT_NEAR(settle_depth(c.strength), c.depth, 1e-5f) << c.strength;
  }
  EXPECT_NEAR(SETTLE_BOUNCE + SETTLE_RETURN, 0.182, 1e-9);
}

TEST(ToyboxLanding, ContactPressDarkensTightensAndPullsTheShadowIn) {
  const ContactShadow rest = contact_shadow(0.0f);
  EXPECT_EQ(rest.color, CONTACT_SHADOW);
  expect_near(rest.offset, {2, 4}, 0.0f, "rest offset");
  EXPECT_EQ(rest.size, 7.0f);
  const ContactShadow pressed = contact_shadow(1.0f);
  EXPECT_EQ(pressed.color, Color::hex_rgb(0x291105));
  expect_near(pressed.offset, {1, 2}, 1e-6f, "pressed offset");
  EXPECT_EQ(pressed.size, 3.0f);
  // Sizes are whole units on the way.
  EXPECT_EQ(contact_shadow(0.5f).size, 5.0f);
  EXPECT_NEAR(contact_shadow(0.5f).color.a, (0.73f + 1.0f) / 2, 1e-6f);
}

TEST(ToyboxScore, HeartPopGrowsWithTheComboUpToTwelve) {
  struct Case {
    int combo;
    bool from_clear;
    float pop;
  };
  for (const Case& c : {Case{0, false, 1.038f}, Case{0, true, 1.14f}, Case{6, false, 1.055f},
                        Case{6, true, 1.185f}, Case{12, false, 1.072f}, Case{12, true, 1.23f},
                        Case{40, false, 1.072f}, Case{40, true, 1.23f}}) {
    EXPECT_NEAR(heart_pop(c.combo, c.from_clear), c.pop, 1e-5f)
        << "combo " << c.combo << (c.from_clear ? " from a clear" : " plain");
  }
  expect_near(digit_squash(0), {1.018f, 0.959f}, 1e-6f, "digits at 0");
  expect_near(digit_squash(30), {1.018f, 0.924f}, 1e-6f, "digits from 12");
}

TEST(ToyboxBoardBump, WeightGrowsWithTheLinesAndStopsAtNinetyFive) {
  EXPECT_NEAR(bump_weight(1, 1.2f), 0.684f, 1e-5f);
  EXPECT_NEAR(bump_weight(2, 1.2f), 0.84f, 1e-5f);
  EXPECT_NEAR(bump_weight(3, 1.2f), 0.95f, 1e-5f);
  EXPECT_NEAR(bump_weight(9, 1.2f), 0.95f, 1e-5f);
  expect_near(board_press_scale(0.95f), {1.0057f, 0.9848f}, 1e-5f, "squashed board");
  // The rebound lifts the art but leaves its shadow at rest.
  expect_near(board_shadow_offset(-0.3f), {5, 15}, 0.0f, "rebound shadow");
  expect_near(board_shadow_offset(1.0f), {3, 7}, 1e-6f, "pressed shadow");
}

TEST(ToyboxChips, CountsFollowTheParticleAmount) {
  struct Case {
    float amount;
    int cells;
    int clear;
    int placement;
    int score;
  };
  for (const Case& c : {Case{1.0f, 8, 8, 8, 3},    // one line
                        Case{1.0f, 15, 14, 8, 3},  // a row and a column crossing
                        Case{1.0f, 16, 15, 8, 3},  // two parallel lines
                        Case{1.0f, 22, 21, 8, 3},  // three lines, crossing
                        Case{1.0f, 24, 23, 8, 3},  // three parallel lines
                        Case{1.0f, 28, 24, 8, 3},  // four lines: the cap
                        Case{0.5f, 8, 4, 4, 2},    // 1.5 rounds up
                        Case{0.0f, 24, 0, 0, 0}, Case{2.0f, 8, 15, 16, 6}}) {
    EXPECT_EQ(clear_chip_count(c.cells, c.amount), c.clear) << c.amount << " x " << c.cells;
    EXPECT_EQ(placement_chip_limit(c.amount), c.placement) << c.amount;
    EXPECT_EQ(score_chip_count(c.amount), c.score) << c.amount;
  }
}

TEST(ToyboxChips, PlacementChipsLeaveOnlyFromOpenEdgesUpToTheLimit) {
  std::array<bool, 64> board{};
  // A lone block in the middle of an empty board: all four edges, left, right, up, down.
  board[27] = true;
  const std::vector<PlacementChip> lone = placement_chips({27}, board, 8);
  ASSERT_EQ(lone.size(), 4u);
  const Vector2 sides[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(lone[std::size_t(i)].cell, 27);
    expect_near(lone[std::size_t(i)].side, sides[i], 0.0f, "side order");
  }
  // A corner block against the border and a neighbour: the border edges are open, the
  // neighbour's is not.
  board = {};
  board[0] = board[1] = true;
  const std::vector<PlacementChip> corner = placement_chips({0}, board, 8);
  ASSERT_EQ(corner.size(), 3u);
  expect_near(corner[0].side, {-1, 0}, 0.0f, "left border");
  expect_near(corner[1].side, {0, -1}, 0.0f, "top border");
  expect_near(corner[2].side, {0, 1}, 0.0f, "open below");
  // A 1x5 bar has 12 open edges: the limit keeps the first 8 in cell order.
  board = {};
  const std::vector<int> bar{16, 17, 18, 19, 20};
  for (int cell : bar) board[std::size_t(cell)] = true;
  const std::vector<PlacementChip> chips = placement_chips(bar, board, 8);
  ASSERT_EQ(chips.size(), 8u);
  EXPECT_EQ(chips[0].cell, 16);  // left, up, down
  EXPECT_EQ(chips[2].cell, 16);
  EXPECT_EQ(chips[3].cell, 17);  // up, down
  EXPECT_EQ(chips[7].cell, 19);
  EXPECT_TRUE(placement_chips(bar, board, 0).empty());
}

TEST(ToyboxTuning, SettingsSnapToTheirStepsWithinZeroToTwo) {
  EXPECT_FLOAT_EQ(snap_tuning(1.17f), 1.15f);
  EXPECT_FLOAT_EQ(snap_tuning(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(snap_tuning(3.0f), 2.0f);
  const Tuning defaults;
  EXPECT_FLOAT_EQ(defaults.impact_strength, 1.15f);
  EXPECT_FLOAT_EQ(defaults.clear_intensity, 1.2f);
  EXPECT_FLOAT_EQ(defaults.particle_amount, 1.0f);
}

}  // namespace
}  // namespace themes::toybox
