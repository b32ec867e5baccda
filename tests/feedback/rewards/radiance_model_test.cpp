#include "feedback/rewards/radiance_model.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace feedback::rewards {
namespace {

using engine::Color;

const Color kAccent{0.2f, 0.5f, 0.9f, 1.0f};

TEST(BoardRadiance, PulsesFollowTheirTable) {
  struct Case {
    bool reward;
    int lines, stage;
    PulseShape expected;
  };
  for (const Case& c : {Case{true, 4, 2, {3, 0.135f, 1.02f, 210.0f, 1.18f}},
                        Case{true, 1, 0, {3, 0.135f, 1.02f, 210.0f, 1.18f}},
                        Case{false, 2, 0, {2, 0.10f, 0.76f, 136.0f, 0.98f}},
                        Case{false, 3, 1, {2, 0.10f, 0.76f, 154.0f, 1.05f}},
                        Case{false, 7, 2, {2, 0.10f, 0.76f, 172.0f, 1.12f}}}) {  // lines count to 4
    SCOPED_TRACE(testing::Message() << c.reward << " " << c.lines << " " << c.stage);
    const PulseShape s = pulse_shape(c.reward, c.lines, c.stage);
    EXPECT_EQ(s.waves, c.expected.waves);
    EXPECT_FLOAT_EQ(s.stagger, c.expected.stagger);
    EXPECT_FLOAT_EQ(s.life, c.expected.life);
    EXPECT_FLOAT_EQ(s.reach, c.expected.reach);
    EXPECT_FLOAT_EQ(s.power, c.expected.power);
  }
  // Wave i of a pulse waits its stagger.
  RadianceWaves waves;
  waves.pulse(kAccent, false, true, 4, 0);
  ASSERT_EQ(waves.waves().size(), 3u);
  EXPECT_FLOAT_EQ(waves.waves()[0].age, 0.0f);
  EXPECT_FLOAT_EQ(waves.waves()[2].age, -0.27f);
}

// Two ordinary pulses (four waves) and a reward pulse keep six, dropping the oldest; the
// placement juice's reward pulse on top of the spectacle's fills the limit exactly.
TEST(BoardRadiance, AtMostSixWavesTheOldestDroppedFirst) {
  RadianceWaves waves;
  waves.pulse(Color(1, 0, 0), false, false, 2, 0);
  waves.tick(0.05f);
  waves.pulse(Color(0, 1, 0), false, false, 3, 0);
  ASSERT_EQ(waves.waves().size(), 4u);
  waves.pulse(Color(0, 0, 1), false, true, 4, 0);
  ASSERT_EQ(waves.waves().size(), 6u);
  // The first ordinary wave went; its partner stays as the oldest.
  EXPECT_EQ(waves.waves()[0].tint, Color(1, 0, 0));
  EXPECT_FLOAT_EQ(waves.waves()[0].age, -0.05f);
  EXPECT_EQ(waves.waves()[1].tint, Color(0, 1, 0));
  EXPECT_EQ(waves.waves()[5].tint, Color(0, 0, 1));

  RadianceWaves board_clear;
  board_clear.pulse(Color(1, 0, 0), false, true, 4, 0);  // the spectacle's
  board_clear.pulse(Color(0, 1, 0), false, true, 8, 1);  // the placement juice's
  ASSERT_EQ(board_clear.waves().size(), 6u);
  EXPECT_EQ(board_clear.waves()[0].tint, Color(1, 0, 0));
  board_clear.pulse(Color(0, 0, 1), false, true, 8, 1);
  EXPECT_EQ(board_clear.waves()[0].tint, Color(0, 1, 0));
}

TEST(BoardRadiance, WavesMoveOutFadeAndEndWithTheirLife) {
  // One wave moves outward over its life, never brighter than 0.44 of its power.
  float last_grow = -1e9f;
  for (float age = 0.0f; age < 1.02f; age += 1.0f / 60.0f) {
    const SoftFrame f = *wave_frame({age, 1.02f, kAccent, true, 210.0f, 1.18f});
    EXPECT_GE(-f.rect.position.x, last_grow - 1e-4f);
    last_grow = -f.rect.position.x;
    EXPECT_LE(f.color.a, 0.44f * 1.18f + 1e-4f);
  }
  // A reward pulse ends when its last wave has lived: 0.27 s late, 1.02 s of life.
  RadianceWaves waves;
  waves.pulse(kAccent, true, true, 4, 0);
  int frames = 0;
  for (; frames < 200 && !waves.empty(); ++frames) waves.tick(1.0f / 60.0f);
  EXPECT_NEAR(frames, (0.27 + 1.02) * 60, 1.5);
  // At its start a wave hugs the frame: (−10, −10) grown by −3, radius 14.
  RadianceWave fresh{0.0f, 1.0f, kAccent, true, 210.0f, 1.0f};
  const SoftFrame start = *wave_frame(fresh);
  EXPECT_FLOAT_EQ(start.rect.position.x, -7.0f);
  EXPECT_FLOAT_EQ(start.rect.size.x, 604.0f);
  EXPECT_FLOAT_EQ(start.radius, 14.0f);
  EXPECT_FLOAT_EQ(start.color.a, 0.0f);
  fresh.age = 1.0f;
  EXPECT_NEAR(wave_frame(fresh)->rect.position.x, -10.0f - 207.0f, 1e-3f);
  fresh.age = -0.1f;
  EXPECT_FALSE(wave_frame(fresh).has_value());
}

TEST(BoardRadiance, DarkLooksGlowInTheAccentLightenedByATenthAndMore) {
  RadianceWave wave{0.3f, 1.0f, kAccent, true, 210.0f, 1.0f};
  const Color light = wave_frame(wave)->color;
  EXPECT_FLOAT_EQ(light.r, kAccent.r);
  EXPECT_FLOAT_EQ(light.b, kAccent.b);
  wave.light = false;
  const Color dark = wave_frame(wave)->color;
  EXPECT_FLOAT_EQ(dark.r, kAccent.r + (1 - kAccent.r) * 0.12f);
  EXPECT_FLOAT_EQ(dark.g, kAccent.g + (1 - kAccent.g) * 0.12f);
  EXPECT_FLOAT_EQ(dark.a, light.a);
}

// The soft frame's pieces meet at the corner centres and put the corner's peak on the outline.
TEST(BoardRadiance, TheSoftFrameIsFourBandsAndFourCornerQuartersThatMeet) {
  const engine::Rect2 rect{-10, -10, 610, 610};
  const float radius = 20.0f;
  const auto pieces = soft_frame_pieces(rect, radius);
  const float half = 3.0f * radius * RADIANCE_SIGMA / RADIANCE_PEAK;
  const float extent = radius / RADIANCE_PEAK;
  // Top band: from a.x to b.x, centred on the top edge.
  EXPECT_EQ(pieces[0].texture, GlowTexture::VerticalBand);
  EXPECT_FLOAT_EQ(pieces[0].rect.position.x, 10.0f);
  EXPECT_FLOAT_EQ(pieces[0].rect.size.x, 570.0f);
  EXPECT_FLOAT_EQ(pieces[0].rect.position.y + pieces[0].rect.size.y / 2, -10.0f);
  EXPECT_FLOAT_EQ(pieces[0].rect.size.y, 2 * half);
  EXPECT_EQ(pieces[2].texture, GlowTexture::HorizontalBand);
  EXPECT_FLOAT_EQ(pieces[3].rect.position.x + pieces[3].rect.size.x / 2, 600.0f);
  // The top-left corner ends at the corner centre; its peak sits `radius` from it.
  EXPECT_EQ(pieces[4].texture, GlowTexture::Corner);
  EXPECT_FLOAT_EQ(pieces[4].rect.position.x + pieces[4].rect.size.x, 10.0f);
  EXPECT_FLOAT_EQ(pieces[4].rect.size.x, extent);
  EXPECT_FLOAT_EQ(RADIANCE_PEAK * extent, radius);
  EXPECT_EQ(pieces[4].source, (engine::Rect2{0, 0, 64, 64}));
  EXPECT_EQ(pieces[6].source, (engine::Rect2{64, 64, 64, 64}));
  EXPECT_FLOAT_EQ(pieces[6].rect.position.x, 580.0f);
  EXPECT_FLOAT_EQ(pieces[6].rect.position.y, 580.0f);
}

// A faint wave's bands leave out the texels across them it would not show, texture and
// rectangle alike, so that every texel still drawn lands where it did.
TEST(BoardRadiance, AFaintWavesBandsLeaveOutOnlyTexelsItWouldNotShow) {
  const engine::Rect2 rect{-60, -60, 710, 710};
  const float radius = 33.0f;
  const float half = 3.0f * radius * RADIANCE_SIGMA / RADIANCE_PEAK;
  const float L = float(BAND_TEXTURE_LENGTH);
  int fainter_cut = -1;
  for (const float alpha : {1.0f, 0.44f, 0.17f, 0.05f, 0.02f, 0.004f, 0.001f}) {
    SCOPED_TRACE(::testing::Message() << "alpha " << alpha);
    const int cut = unseen_band_texels(alpha);
    EXPECT_GE(cut, fainter_cut);  // fainter, more left out
    fainter_cut = cut;
    // Every texel the filter reads for a pixel left out (the cut ones and the one at the cut)
    // stays under 0.4 of a level, the 8-bit colour's rounding included; the next one shows.
    const float shown = std::round(alpha * 255.0f) / 255.0f;
    for (int i = 0; cut > 0 && i <= std::min(cut, BAND_TEXTURE_LENGTH / 2 - 1); ++i) {
      EXPECT_LT(float(band_texel_alpha(i)) * shown, 0.4f) << "texel " << i;
    }
    if (cut > 0 && cut < BAND_TEXTURE_LENGTH / 2 - 1) {
      EXPECT_GE(float(band_texel_alpha(cut + 1)) * shown, 0.4f);
    }
    const auto pieces = soft_frame_pieces(rect, radius, alpha);
    const auto whole = soft_frame_pieces(rect, radius);
    for (int band = 0; band < 4; ++band) {
      const GlowPiece& p = pieces[std::size_t(band)];
      const bool rows = p.texture == GlowTexture::VerticalBand;  // across it runs down
      const float thick = rows ? p.rect.size.y : p.rect.size.x;
      const float texels = rows ? p.source.size.y : p.source.size.x;
      const float from = rows ? p.source.position.y : p.source.position.x;
      EXPECT_FLOAT_EQ(from, float(cut));
      EXPECT_NEAR(thick / (2.0f * half), texels / L, 1e-5f);
      EXPECT_NEAR((rows ? p.rect.get_center().y : p.rect.get_center().x),
                  (rows ? whole[std::size_t(band)].rect.get_center().y
                        : whole[std::size_t(band)].rect.get_center().x),
                  1e-3f);
    }
    for (int corner = 4; corner < 8; ++corner)
      EXPECT_EQ(pieces[std::size_t(corner)].rect, whole[std::size_t(corner)].rect);
  }
  EXPECT_EQ(unseen_band_texels(1.0f), 0);
  EXPECT_GT(unseen_band_texels(0.05f), 0);
  // A colour whose alpha rounds to none shows nothing at all; one a step up still shows.
  EXPECT_EQ(unseen_band_texels(0.001f), BAND_TEXTURE_LENGTH / 2);
  EXPECT_LT(unseen_band_texels(0.0025f), BAND_TEXTURE_LENGTH / 2);
}

// Cut at a row, a piece keeps its part above it, each kept row showing the texels it showed
// whole; from its top down nothing is left.
TEST(BoardRadiance, APieceCutAtARowKeepsItsPartAboveWithTheSameTexels) {
  const GlowPiece whole{GlowTexture::VerticalBand, {{10, 100}, {40, 80}}, {{2, 3}, {8, 64}}};
  const auto texel_at = [](const GlowPiece& p, float y) {
    return p.source.position.y + (y - p.rect.position.y) * p.source.size.y / p.rect.size.y;
  };
  struct Case {
    float row;
    float kept_height;  // 0: nothing kept
  };
  for (const Case& c : {Case{300, 80}, Case{180, 80}, Case{170, 70}, Case{120, 20},
                        Case{100.5f, 0.5f}, Case{100, 0}, Case{40, 0}}) {
    SCOPED_TRACE(c.row);
    const std::optional<GlowPiece> kept = piece_above(whole, c.row);
    if (c.kept_height == 0) {
      EXPECT_FALSE(kept);
      continue;
    }
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->texture, whole.texture);
    EXPECT_EQ(kept->rect.position, whole.rect.position);
    EXPECT_FLOAT_EQ(kept->rect.size.x, whole.rect.size.x);
    EXPECT_FLOAT_EQ(kept->rect.size.y, c.kept_height);
    EXPECT_EQ(kept->source.position, whole.source.position);
    EXPECT_FLOAT_EQ(kept->source.size.x, whole.source.size.x);
    for (const float y : {100.0f, 100.0f + c.kept_height * 0.5f, 100.0f + c.kept_height})
      EXPECT_NEAR(texel_at(*kept, y), texel_at(whole, y), 1e-4f) << y;
  }
}

TEST(BoardRadiance, GradientStopsAreAGaussianWithTransparentEnds) {
  const auto corner = gaussian_stops(RADIANCE_PEAK, RADIANCE_SIGMA);
  EXPECT_FLOAT_EQ(corner.front(), 0.0f);
  EXPECT_FLOAT_EQ(corner.back(), 0.0f);
  // The stop nearest the peak (0.64 · 32 = 20.48) is the brightest.
  EXPECT_EQ(std::max_element(corner.begin(), corner.end()) - corner.begin(), 20);
  const auto band = gaussian_stops(0.5f, 1.0f / 6.0f);
  EXPECT_FLOAT_EQ(band[16], 1.0f);
  EXPECT_NEAR(band[8], std::exp(-0.5f * 1.5f * 1.5f), 1e-6f);
  EXPECT_FLOAT_EQ(gradient_alpha(band, 0.5f), 1.0f);
  EXPECT_FLOAT_EQ(gradient_alpha(band, 1.2f), 0.0f);
  EXPECT_NEAR(gradient_alpha(band, 0.5f + 0.5f / 32.0f), (band[16] + band[17]) / 2, 1e-6f);
}

}  // namespace
}  // namespace feedback::rewards
