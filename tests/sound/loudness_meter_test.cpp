// The A-weighted meter: its reference level, the weighting curve, and that the loudest 50 ms
// window counts, not the average.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "sound/loudness_meter.hpp"

namespace {

std::vector<float> sine(double frequency, double seconds, double level, int rate = 48000) {
  std::vector<float> out(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<float>(level * std::sin(2 * std::numbers::pi * frequency * i / rate));
  }
  return out;
}

TEST(LoudnessMeter, FullScaleSineAt1kHzReadsMinus3dB) {
  EXPECT_NEAR(sound::a_weighted_loudness_db(sine(1000, 0.5, 1.0), 48000), -3.0103, 0.01);
  EXPECT_NEAR(sound::a_weighted_loudness_db(sine(1000, 0.5, 0.1, 22050), 22050), -23.0103, 0.01);
  std::vector<std::int16_t> pcm(11025);
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    pcm[i] = static_cast<std::int16_t>(std::lround(16384 * std::sin(2 * std::numbers::pi * 1000 * i / 22050.0)));
  }
  EXPECT_NEAR(sound::a_weighted_loudness_db(pcm, 22050), -9.0309, 0.01);
}

TEST(LoudnessMeter, FollowsTheAWeightingCurve) {
  struct Point {
    double hz;
    double db;  // the standard curve
  };
  for (const Point& p : {Point{50, -30.2}, Point{100, -19.1}, Point{250, -8.6}, Point{2000, 1.2},
                         Point{4000, 1.0}}) {
    const double read = sound::a_weighted_loudness_db(sine(p.hz, 0.5, 1.0), 48000) + 3.0103;
    EXPECT_NEAR(read, p.db, 0.2) << p.hz;
  }
  // The bilinear form droops toward the top of the band: -1.7 dB at 8 kHz against -1.1.
  EXPECT_NEAR(sound::a_weighted_loudness_db(sine(8000, 0.5, 1.0), 48000) + 3.0103, -1.7, 0.1);
}

TEST(LoudnessMeter, TheLoudest50msCountAndSilenceIsMinusInfinity) {
  std::vector<float> burst(48000, 0.0f);
  const auto tone = sine(1000, 0.05, 1.0);
  std::copy(tone.begin(), tone.end(), burst.begin() + 20000);
  // A 50 ms burst in a second of silence reads as loud as a long tone; a shorter one less.
  EXPECT_NEAR(sound::a_weighted_loudness_db(burst, 48000), -3.0103, 0.05);
  std::vector<float> short_burst(48000, 0.0f);
  std::copy(tone.begin(), tone.begin() + 1200, short_burst.begin() + 20000);
  EXPECT_NEAR(sound::a_weighted_loudness_db(short_burst, 48000), -3.0103 - 3.0103, 0.1);
  EXPECT_TRUE(std::isinf(sound::a_weighted_loudness_db(std::vector<float>(4800, 0.0f), 48000)));
  EXPECT_TRUE(std::isinf(sound::a_weighted_loudness_db(std::vector<float>{}, 48000)));
}

}  // namespace
