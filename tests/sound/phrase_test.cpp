// Ladder phrases: their lengths and silences, the cache that forgets its oldest insertion
// first, and the note spacing of a raised pitch.

#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "sound/phrase_cache.hpp"

namespace {

using sound::CHUNK_SAMPLES;

// A ladder whose note k holds the value k + 1 in every sample, so each note shows where it went.
engine::SharedSample marked_ladder(int notes) {
  auto ladder = std::make_shared<engine::AudioSample>();
  ladder->sample_rate = 22050;
  ladder->voice = 3;
  for (int k = 0; k < notes; ++k) {
    ladder->data.insert(ladder->data.end(), CHUNK_SAMPLES, static_cast<float>(k + 1) / 64.0f);
  }
  return ladder;
}

TEST(LadderPhrase, NotesKeepTheirDataAndSilenceFillsTheSpacing) {
  const auto ladder = marked_ladder(18);
  struct Case {
    int notes;
    int spacing;
    std::size_t samples;
  };
  const std::array<Case, 4> cases{{{5, 2768, 4 * 2768 + 1764},  // 12,836
                                   {3, 1764, 3 * 1764},
                                   {18, 1792, 17 * 1792 + 1764},
                                   {1, 4144, 1764}}};
  for (const Case& c : cases) {
    const auto phrase = sound::cut_phrase(*ladder, c.notes, c.spacing);
    ASSERT_EQ(phrase->frame_count(), c.samples) << c.notes << " at " << c.spacing;
    EXPECT_EQ(phrase->sample_rate, ladder->sample_rate);
    EXPECT_FALSE(phrase->voice.has_value());
    for (int k = 0; k < c.notes; ++k) {
      const std::size_t start = static_cast<std::size_t>(k * c.spacing);
      EXPECT_EQ(phrase->data[start], ladder->data[static_cast<std::size_t>(k * CHUNK_SAMPLES)]);
      EXPECT_EQ(phrase->data[start + CHUNK_SAMPLES - 1], static_cast<float>(k + 1) / 64.0f);
      if (k + 1 < c.notes && c.spacing > CHUNK_SAMPLES) {
        EXPECT_EQ(phrase->data[start + CHUNK_SAMPLES], 0.0f);
        EXPECT_EQ(phrase->data[start + c.spacing - 1], 0.0f);
      }
    }
  }
}

TEST(LadderPhrase, CountsAreCutToTheNotesPresent) {
  const auto prefix = marked_ladder(4);  // a ladder still being built
  EXPECT_EQ(sound::cut_phrase(*prefix, 7)->frame_count(), 4u * CHUNK_SAMPLES);
  EXPECT_EQ(sound::cut_phrase(*prefix, 7, 2080)->frame_count(), 3u * 2080 + CHUNK_SAMPLES);
  EXPECT_EQ(sound::cut_phrase(*prefix, 0)->frame_count(), 0u);
}

TEST(PhraseCache, HitsReturnTheCachedPhraseAndTheOldestInsertionGoesFirst) {
  sound::PhraseCache cache;
  const auto ladder = marked_ladder(18);
  const auto first = cache.phrase(ladder, 0, 3);
  for (int i = 1; i < 32; ++i) cache.phrase(ladder, 0, 3, CHUNK_SAMPLES + 16 * i);
  EXPECT_EQ(cache.size(), 32u);
  // A hit, even with another ladder, gives the cached phrase and does not refresh its age.
  EXPECT_EQ(cache.phrase(marked_ladder(5), 0, 3), first);
  cache.phrase(ladder, 1, 3);  // the 33rd distinct key
  EXPECT_EQ(cache.size(), 32u);
  EXPECT_FALSE(cache.contains(0, 3, CHUNK_SAMPLES));
  EXPECT_TRUE(cache.contains(0, 3, CHUNK_SAMPLES + 16));
  EXPECT_TRUE(cache.contains(1, 3, CHUNK_SAMPLES));
  EXPECT_NE(cache.phrase(ladder, 0, 3), first);  // cut afresh
}

TEST(LineClearSpacing, BackToBackUpToTheTempoLimitThenStepsOf16) {
  const std::array<std::pair<double, int>, 9> cases{{{0.5, 1764},
                                                     {1.0, 1764},
                                                     {1.28, 1764},
                                                     {1.2968, 1792},
                                                     {1.3, 1792},
                                                     {1.5, 2080},
                                                     {2.0, 2768},
                                                     {2.2449, 3104},
                                                     {3.0, 4144}}};
  for (auto [pitch, spacing] : cases) {
    EXPECT_EQ(sound::line_clear_spacing(pitch), spacing) << pitch;
    // Heard at the pitch, note starts are never closer than at the tempo limit.
    EXPECT_GE(spacing / pitch, CHUNK_SAMPLES / sound::MAX_LINE_CLEAR_TEMPO - 1e-9) << pitch;
  }
}

}  // namespace
