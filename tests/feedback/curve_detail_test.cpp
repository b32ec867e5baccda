// The chord counts of the juice's circles and arcs: within the error budget seen through the
// piece's opacity, as few as that allows, and never more than the full detail.

#include "feedback/curve_detail.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace feedback {
namespace {

constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;

float chord_error(float radius, float sweep, int chords) {
  return radius * (1.0f - std::cos(0.5f * sweep / float(chords)));
}

struct Curve {
  float radius, sweep, alpha;
  int least, most;
};

TEST(CurveDetail, ChordsKeepTheirErrorWithinTheBudgetAndNoFinerThanThat) {
  const Curve curves[] = {
      {2.5f, kTurn, 1.0f, 6, 16},       // an opaque spark dot keeps its full detail
      {6.5f, kTurn, 0.11f, 6, 16},      // a star's faint glow
      {4.0f, kTurn, 0.02f, 6, 16},      // a glow nearly faded out
      {20.5f, kTurn, 0.08f, 4, 40},     // a ring's glow as it starts
      {96.5f, kTurn, 0.5f, 4, 40},      // a ring's bright edge at full reach
      {96.5f, kTurn, 0.02f, 4, 40},     // the same edge fading
      {60.0f, 1.2f, 0.14f, 4, 18},      // a third of a chrome arc's glow
      {200.0f, kTurn, 0.001f, 4, 40},   // all but gone
  };
  for (const Curve& c : curves) {
    SCOPED_TRACE(testing::Message() << "radius " << c.radius << " alpha " << c.alpha);
    const int n = curve_chords(c.radius, c.sweep, c.alpha, c.least, c.most);
    ASSERT_GE(n, c.least);
    ASSERT_LE(n, c.most);
    if (n < c.most) {
      EXPECT_LE(c.alpha * chord_error(c.radius, c.sweep, n), kCurveErrorBudget);
    }
    if (n > c.least) {
      EXPECT_GT(c.alpha * chord_error(c.radius, c.sweep, n - 1), kCurveErrorBudget);
    }
  }
}

TEST(CurveDetail, FullDetailIsTheEnginesDiscAndBrightPiecesKeepIt) {
  EXPECT_EQ(full_disc_chords(2.0f), 16);
  EXPECT_EQ(full_disc_chords(40.0f), 32);
  EXPECT_EQ(full_disc_chords(500.0f), 128);
  EXPECT_EQ(curve_chords(2.5f, kTurn, 1.0f, 6, full_disc_chords(2.0f)), 16);
  EXPECT_EQ(curve_chords(0.0f, kTurn, 1.0f, 6, 16), 6);
  EXPECT_EQ(curve_chords(5.0f, kTurn, 0.0f, 6, 16), 6);
}

TEST(CurveDetail, AShadowsCornersFollowItsFeatherAndNeverOutnumberTheEnginesOwn) {
  struct Shadow {
    float corner, feather, alpha;
  };
  const Shadow shadows[] = {{24, 8, 0.16f}, {12, 12, 0.24f}, {10, 5, 0.10f}, {20, 8, 1.0f}};
  for (const Shadow& s : shadows) {
    SCOPED_TRACE(testing::Message() << "corner " << s.corner << " feather " << s.feather);
    const float core = std::max(0.0f, s.corner - 0.5f * s.feather);
    const int by_size = std::clamp(int(std::ceil(std::max(core, s.feather) / 3.0f)), 2, 16);
    const int n = shadow_corner_chords(s.corner, s.feather, s.alpha);
    EXPECT_LE(n, by_size);
    if (n < by_size) {
      // A chord's error on the halo's edge, as a share of the feather's ramp.
      const float error = chord_error(core + s.feather, 0.5f * std::numbers::pi_v<float>, n);
      EXPECT_LE(s.alpha * error / s.feather, kCurveErrorBudget);
    }
  }
  EXPECT_LT(shadow_corner_chords(24, 8, 0.16f), 7);  // a porcelain ghost's faint shadow
  EXPECT_EQ(shadow_corner_chords(24, 0, 0.16f), 8);  // no feather: the engine's count
}

TEST(CurveDetail, APolylineKeepsEveryPointItsOpacityCanShow) {
  std::vector<engine::Vector2> wave(17), line(17);
  for (int j = 0; j < 17; ++j) {
    wave[std::size_t(j)] = {6.0f * float(j), 12.0f * std::sin(0.27f * float(j))};
    line[std::size_t(j)] = {6.0f * float(j), 2.0f * float(j)};
  }
  EXPECT_EQ(polyline_stride(wave, 0.86f, 1.0f), 1);   // a bright ribbon keeps its points
  EXPECT_EQ(polyline_stride(line, 1.0f, 1.0f), 16);   // a straight one needs only its ends
  // Twelve segments: a stride of 8 would not divide them.
  EXPECT_EQ(polyline_stride(std::span(line).first(13), 1.0f, 1.0f), 4);
  for (const float alpha : {0.13f, 0.05f, 0.02f, 0.005f}) {
    const int stride = polyline_stride(wave, alpha, 2.0f);
    SCOPED_TRACE(testing::Message() << "alpha " << alpha << " stride " << stride);
    EXPECT_EQ(16 % stride, 0);
    // Every point left out stays within the budget of the chord that replaces it.
    for (int i = 0; i + stride <= 16; i += stride) {
      const engine::Vector2 a = wave[std::size_t(i)], b = wave[std::size_t(i + stride)];
      for (int k = i + 1; k < i + stride; ++k) {
        const engine::Vector2 p = wave[std::size_t(k)];
        const float off = std::fabs((p - a).cross(b - a)) / (b - a).length();
        EXPECT_LE(2.0f * alpha * off, kCurveErrorBudget * 1.001f);
      }
    }
  }
  EXPECT_GT(polyline_stride(wave, 0.005f, 2.0f), polyline_stride(wave, 0.13f, 2.0f));
}

}  // namespace
}  // namespace feedback
