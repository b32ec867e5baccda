// Small look helpers: the score heart's CPU reference, the particle heart outline, the frame
// radius, pigment shadows and the Holo hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "themes/catalog/board_frame_style.hpp"
#include "themes/holo/theme.hpp"
#include "themes/shared/board_look.hpp"
#include "themes/shared/clean_heart_reference.hpp"
#include "themes/shared/cute_shapes.hpp"
#include "themes/shared/pigment_shadow.hpp"

namespace themes {
namespace {

using engine::Vector2;

// The uv of a point given in heart units from the rectangle's centre.
Vector2 uv_of(Vector2 p, const CleanHeartParams& in) {
  return p * 1.22f / in.canvas_size + Vector2(0.5f, 0.5f);
}

TEST(CleanHeartReference, FigureIsThreeDiamondsFormingAHeart) {
  EXPECT_NEAR(clean_heart_distance({0, 19}), -25.0f, 1e-3f);  // centre of the lower square
  EXPECT_NEAR(clean_heart_distance({0, 19 + 25 * std::sqrt(2.0f)}), 4.0f * (std::sqrt(2.0f) - 1),
              0.05f);  // the rounded point below
  EXPECT_LT(clean_heart_distance({-35.3f, -16.3f}), -20.0f);
  EXPECT_GT(clean_heart_distance({0, -60}), 0.0f);  // above the cleft
  EXPECT_GT(clean_heart_distance({90, 0}), 0.0f);
}

TEST(CleanHeartReference, BodyHaloAndShineAtRestAndFullEnergy) {
  CleanHeartParams rest;
  rest.animated = 0.0f;
  const engine::Color centre = clean_heart_pixel(uv_of({0, 19}, rest), rest);
  EXPECT_NEAR(centre.a, 0.82f, 1e-4f);
  // Lit from the upper left: the lower centre is shaded, never brighter than the tint's max.
  const float lit = std::clamp((18.0f - 19.0f) / 80.0f, 0.0f, 1.0f);
  EXPECT_NEAR(centre.r, std::min(1.0f, 1.0f * (0.78f + 0.26f * lit)), 1e-4f);
  EXPECT_NEAR(centre.g, 0.18f * (0.78f + 0.26f * lit), 1e-4f);

  // Just outside the edge (where the body has ended, d >= 1) the halo peaks at about 0.12; far
  // outside nothing is drawn.
  float peak = 0.0f;
  const float corner = 19 + 21 * std::sqrt(2.0f);  // centre of the point's rounding
  for (float y = corner + 5; y < corner + 25; y += 0.05f) {
    peak = std::max(peak, clean_heart_pixel(uv_of({0, y}, rest), rest).a);
  }
  EXPECT_NEAR(peak, 0.12f, 0.01f);
  EXPECT_EQ(clean_heart_pixel(uv_of({0, 19 + 36 + 63}, rest), rest).a, 0.0f);

  CleanHeartParams full = rest;
  full.energy = full.pulse = full.hit = 1.0f;
  EXPECT_NEAR(clean_heart_pixel(uv_of({0, 19}, full), full).a, 0.94f, 1e-4f);
  // Strength 0.76 with a fall-off of 16 units: at 16 units out, 0.76 / e.
  const Vector2 out16(0, 19 + 21 * std::sqrt(2.0f) + (4 + 16));
  EXPECT_NEAR(clean_heart_distance(out16), 16.0f, 0.05f);
  EXPECT_NEAR(clean_heart_pixel(uv_of(out16, full), full).a, 0.76f / std::exp(1.0f), 0.01f);
}

TEST(CleanHeartReference, ShineSwingsAcrossTheEdgeOnlyWhenAnimated) {
  // A point on the band's centre line at clock 0 (0.7 x + 0.3 y = 0), 1 unit inside the edge.
  const Vector2 dir = Vector2(-0.3f, 0.7f).normalized();
  float s = 0.0f;
  while (clean_heart_distance(dir * s) < -1.0f) s += 0.01f;
  const Vector2 edge = dir * s;

  CleanHeartParams still;
  still.animated = 0.0f;
  CleanHeartParams moving;
  const float shine_strength = 0.22f;  // smoothstep(-12, -3, -1) is 1 here
  EXPECT_NEAR(clean_heart_pixel(uv_of(edge, moving), moving).g -
                  clean_heart_pixel(uv_of(edge, still), still).g,
              shine_strength, 0.01f);
  // A quarter swing later the band stands 48 units away.
  moving.clock = still.clock = (engine::kPi / 2.0f) / 0.63f;
  EXPECT_NEAR(clean_heart_pixel(uv_of(edge, moving), moving).g,
              clean_heart_pixel(uv_of(edge, still), still).g, 1e-4f);
  // Deep inside the body the shine never shows.
  moving.clock = 0.0f;
  EXPECT_EQ(clean_heart_pixel(uv_of({0, 19}, moving), moving),
            clean_heart_pixel(uv_of({0, 19}, still), still));
}

TEST(CuteShapes, HeartIsOneSharedOutlineWithItsNotchAndTip) {
  const auto& heart = CuteShapes::heart();
  ASSERT_EQ(heart.size(), 32u);
  EXPECT_EQ(&CuteShapes::heart(), &heart);  // the same list on every call
  EXPECT_NEAR(heart[0].x, 0.0f, 1e-6f);
  EXPECT_NEAR(heart[0].y, -0.3125f, 1e-6f);
  EXPECT_NEAR(heart[16].x, 0.0f, 1e-6f);
  EXPECT_NEAR(heart[16].y, 1.0625f, 1e-6f);
  float min_x = 0, max_x = 0, min_y = 0;
  for (const Vector2& p : heart) {
    min_x = std::min(min_x, p.x);
    max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y);
  }
  EXPECT_NEAR(min_x, -1.0f, 1e-6f);
  EXPECT_NEAR(max_x, 1.0f, 1e-6f);
  EXPECT_NEAR(min_y, -0.738f, 0.01f);  // the lobes
  // Mirror-symmetric about x = 0: point i and point 32 - i.
  for (int i = 1; i < 16; ++i) {
    EXPECT_NEAR(heart[static_cast<std::size_t>(i)].x, -heart[static_cast<std::size_t>(32 - i)].x, 1e-6f);
    EXPECT_NEAR(heart[static_cast<std::size_t>(i)].y, heart[static_cast<std::size_t>(32 - i)].y, 1e-6f);
  }
}

TEST(FrameRadius, EveryLookIdAndAnyOther) {
  const std::pair<int, float> cases[] = {{-5, 12}, {-1, 12}, {0, 22}, {1, 12},  {2, 26},
                                         {3, 34},  {4, 18},  {5, 22}, {6, 16},  {7, 14},
                                         {8, 24},  {9, 12},  {10, 24}, {11, 28}, {12, 24},
                                         {13, 24}, {14, 24}, {15, 24}, {40, 24}};
  for (auto [id, radius] : cases) EXPECT_EQ(_frame_radius(id), radius) << id;
}

TEST(PigmentShadow, RaisesSaturationAndScalesValue) {
  const engine::Color grey = _pigment_shadow(rgb(0x808080), 0.55f);
  EXPECT_NEAR(grey.get_s(), 0.12f, 1e-4f);
  EXPECT_GT(grey.r, grey.g);  // hue 0: a faint red
  EXPECT_NEAR(grey.get_v(), (128.0f / 255.0f) * 0.55f, 1e-4f);
  const engine::Color strong = Color::from_hsv(0.6f, 0.95f, 0.8f, 0.5f);
  const engine::Color shade = _pigment_shadow(strong, 0.68f);
  EXPECT_NEAR(shade.get_s(), 1.0f, 1e-4f);
  EXPECT_EQ(shade.a, 0.5f);
}

TEST(HoloHand, EasesTowardThePieceAndFades) {
  const HoloHand start{0.2f, 0.3f, 0.5f};
  EXPECT_EQ(HoloTheme::advance_hand(start, 0.0f, true, {0.9f, 0.9f}), start);
  EXPECT_EQ(HoloTheme::advance_hand(start, -1.0f, false, {0.9f, 0.9f}), start);
  const HoloHand held = HoloTheme::advance_hand(start, 0.05f, true, {0.8f, 0.3f});
  EXPECT_NEAR(held.x, 0.2f + 0.6f * (1 - std::exp(-0.6f)), 1e-5f);
  EXPECT_NEAR(held.z, 0.85f, 1e-5f);
  const HoloHand released = HoloTheme::advance_hand(start, 1.0f, false, {0.8f, 0.3f});
  EXPECT_EQ(released.x, start.x);
  EXPECT_EQ(released.z, 0.0f);
}

}  // namespace
}  // namespace themes
