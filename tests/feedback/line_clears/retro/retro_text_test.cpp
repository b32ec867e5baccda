// The Retro clear's lettering: the upper-case word and the badge from two lines on, letters on
// whole font pixels over the 1.4-unit grid, the beats per tier with the echoes of tiers 7 and 8,
// and burst squares on the 5-unit grid moving in fifteen steps.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "feedback/line_clears/retro/retro_text.hpp"

namespace line_clears::retro {
namespace {

bool on_grid(float v, float grid) {
  return std::abs(v / grid - std::round(v / grid)) < 1e-3f;
}

TEST(RetroText, UpperCaseWordsAndTheBadgeFromTwoLines) {
  EXPECT_EQ(headline(1), "SAUBER!");
  EXPECT_FALSE(shows_badge(1));
  EXPECT_EQ(headline(5), "F\xC3\x9C" "NFFACH!");  // the umlaut too
  EXPECT_EQ(headline(8), "ACHTFACH!");
  EXPECT_TRUE(shows_badge(2));
  EXPECT_EQ(badge_text(12), "COMBO 12");
}

TEST(RetroText, LettersHopWholePixelsOnTheLetterGrid) {
  for (float time : {0.0f, 0.03f, 0.08f, 0.13f, 0.5f}) {
    for (bool compact : {false, true}) {
      for (const PixelLetter& l : pixel_text(7, {3.3f, -11.7f}, 2.9f, time, 1.0f, compact)) {
        EXPECT_EQ(l.hop_pixels, std::round(l.hop_pixels));
        EXPECT_LE(l.hop_pixels, compact ? 1.0f : 2.0f);
        EXPECT_TRUE(on_grid(l.position.x, LETTER_GRID)) << l.position.x;
        EXPECT_TRUE(on_grid(l.position.y, LETTER_GRID)) << l.position.y;
      }
    }
  }
  // Letters step in one after another: the headline 0.026 s apart.
  EXPECT_EQ(pixel_text(7, {}, 3, 0.001f, 1, false).size(), 1u);
  EXPECT_EQ(pixel_text(7, {}, 3, 0.027f, 1, false).size(), 2u);
  EXPECT_EQ(pixel_text(7, {}, 3, 0.5f, 1, false).size(), 7u);
  EXPECT_TRUE(pixel_text(7, {}, 3, 0.5f, 0.0f, false).empty());
}

TEST(RetroBursts, OneBeatPerTierAndEveryBeatTwiceFromTierSeven) {
  for (int tier = 1; tier <= 8; ++tier) {
    EXPECT_EQ(int(beats(tier).size()), tier);
    const std::vector<BurstCue> cues = burst_cues(tier);
    ASSERT_EQ(int(cues.size()), tier >= 7 ? 2 * tier : tier) << tier;
  }
  const std::vector<BurstCue> cues = burst_cues(7);
  const BurstCue& first = cues[0];
  const BurstCue& echo = cues[1];
  EXPECT_EQ(echo.index, 7);
  EXPECT_NEAR(echo.delay - first.delay, 0.48f, 1e-6);
  EXPECT_FLOAT_EQ(echo.beat.x, first.beat.x * 0.84f);
  EXPECT_FLOAT_EQ(echo.beat.y, first.beat.y * 1.08f);
  EXPECT_FLOAT_EQ(echo.strength, 0.77f);
}

TEST(RetroBursts, SquaresStandOnTheGridAndMoveInFifteenSteps) {
  const Beat beat = beats(5)[2];
  std::set<std::pair<float, float>> first_square_spots;
  for (int step = 1; step < 400; ++step) {
    const float e = 0.003f * float(step);
    const std::vector<PixelSquare> squares = pixel_burst(5, beat, 2, e, 1.0f, {0, -20}, 180);
    for (const PixelSquare& s : squares) {
      EXPECT_TRUE(on_grid(s.center.x, BURST_GRID));
      EXPECT_TRUE(on_grid(s.center.y, BURST_GRID));
    }
    if (!squares.empty()) first_square_spots.insert({squares[0].center.x, squares[0].center.y});
  }
  EXPECT_LE(first_square_spots.size(), 16u);  // fifteen steps and the start
  EXPECT_EQ(pixel_burst(1, beats(1)[0], 0, 0.2f, 1, {}, 100).size(), 3u);
  EXPECT_EQ(pixel_burst(6, beats(6)[0], 0, 0.3f, 1, {}, 100).size(), 7u);
  EXPECT_TRUE(pixel_burst(5, beat, 2, 0.0f, 1, {}, 100).empty());
  EXPECT_TRUE(pixel_burst(5, beat, 2, 5.0f, 1, {}, 100).empty());
}

}  // namespace
}  // namespace line_clears::retro
