// The loudness lookups: clamping of every input and the interpolation along the logarithm of
// the pitch, against hand-computed values.

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "sound/sound_loudness.hpp"

namespace {

using sound::SoundLoudness;

TEST(SoundLoudness, LadderTrimsInterpolateGeometricallyAndClampTheirInputs) {
  struct Case {
    int voice;
    double pitch;
    int notes;
    double db;
  };
  const std::array<Case, 12> cases{{
      {0, 1.0, 3, 0.000045},
      {0, 0.5, 3, 0.000045},               // below the table: as at 1.0
      {0, 1.25, 3, -0.568672},             // on a point: its own value
      {0, std::sqrt(1.25 * 1.5), 3, -0.70637},  // geometric mean: the mean of the two
      {0, 2.0, 7, -1.668266},
      {-1, 2.0, 30, -1.668266},            // voice 0, counted as 18 notes
      {0, 2.0, 2, -1.772568},              // counted as 3 notes
      {0, 4.0, 18, -1.874216},             // above the table: as at 3.05
      {6, 3.05, 3, -4.722302},             // the lowest trim of all
      {6, 1.8, 12, -2.425847},
      {12, 1.0, 3, SoundLoudness::PITCH_TRIMS[11][0][0]},
      {0, 1.8, 4, -1.301808},              // an inner point belongs to the segment below
  }};
  for (const Case& c : cases) {
    EXPECT_NEAR(SoundLoudness::ladder_db(c.voice, c.pitch, c.notes), c.db, 5e-7)
        << c.voice << " " << c.pitch << " " << c.notes;
  }
}

TEST(SoundLoudness, PickupAndHomeTrimsClampTheVoice) {
  EXPECT_EQ(SoundLoudness::pickup_db(12), 2.600011);
  EXPECT_EQ(SoundLoudness::pickup_db(11), 2.600011);
  EXPECT_EQ(SoundLoudness::home_db(-1), -0.248878);
  EXPECT_EQ(SoundLoudness::home_db(0), -0.248878);
  EXPECT_EQ(SoundLoudness::pickup_db(9), 3.245026);
  EXPECT_EQ(SoundLoudness::home_db(5), 0.002081);
}

TEST(SoundLoudness, TablesKeepTheirFixedShape) {
  for (int v = 0; v < sound::VOICE_COUNT; ++v) {
    // The ladder takes its per-note gains, never an event gain.
    EXPECT_EQ(SoundLoudness::EVENT_GAINS[static_cast<std::size_t>(v)][sound::EVENT_LINE_LADDER], 1.0);
    const auto& rows = SoundLoudness::PITCH_TRIMS[static_cast<std::size_t>(v)];
    for (int c = 0; c < SoundLoudness::TRIM_COLUMNS; ++c) {
      EXPECT_LE(std::abs(rows[0][static_cast<std::size_t>(c)]), 0.003) << v;
      for (const auto& row : rows) {
        EXPECT_GE(row[static_cast<std::size_t>(c)], -4.722302) << v;
        EXPECT_LE(row[static_cast<std::size_t>(c)], 0.558873) << v;
      }
    }
  }
  EXPECT_EQ(SoundLoudness::LADDER_GAINS[10][0], 1.0);
  EXPECT_EQ(SoundLoudness::LADDER_GAINS[4][17], 0.794483);
  EXPECT_EQ(SoundLoudness::EVENT_GAINS[4][1], 1.587543);
}

}  // namespace
