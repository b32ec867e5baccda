// The Vezodarer clear: its beat letters, the kicks and their bounded ripple, the puff seeds that
// repeat per tier, the candy layer under the effect, and pops and puffs that are gone before the
// hold ends.
#include <gtest/gtest.h>

#include <vector>

#include "clear_stage.hpp"
#include "feedback/line_clears/vezodarer/vezodarer_clears.hpp"

namespace line_clears {
namespace {

// Also where a letter stands.
class Probe final : public testing::Probe<VezodarerClears> {
 public:
  Vector2 center(int index) const { return _glyph_center(index); }
};

using Stage = testing::Stage<VezodarerClears, Probe>;

TEST(VezodarerTables, EveryBeatPopsTheLetterItsTableNames) {
  // Letters of the tier words, and the beat letters the table gives for each tier.
  const int letters[] = {7, 8, 9, 9, 9, 10, 11, 9};
  const std::vector<std::vector<int>> expected = {
      {5}, {1, 6}, {1, 4, 7}, {1, 6, 7, 2}, {1, 2, 4, 6, 7}, {1, 2, 4, 5, 7, 8}, {2, 9, 3, 7, 5},
      {1, 7, 3, 5, 4, 2, 6}};
  for (int tier = 1; tier <= 8; ++tier) {
    const std::span<const vezodarer::Beat> beats = vezodarer::beats(tier);
    ASSERT_EQ(beats.size(), expected[std::size_t(tier - 1)].size()) << tier;
    for (std::size_t b = 0; b < beats.size(); ++b)
      EXPECT_EQ(vezodarer::beat_letter(beats[b].x, letters[tier - 1]),
                expected[std::size_t(tier - 1)][b])
          << tier << " " << b;
  }
}

TEST(VezodarerTables, KicksOfNearbyBeatsAddButTheRippleStaysWithinItsBounds) {
  EXPECT_FLOAT_EQ(vezodarer::kick(-0.01f), 0.0f);
  EXPECT_FLOAT_EQ(vezodarer::kick(0.35f), 0.0f);
  EXPECT_GT(vezodarer::kick(0.08f), 0.5f);
  EXPECT_LT(vezodarer::kick(0.25f), 0.0f);
  // Tier 8 has two beats on letters 3 and 4 and two on 4 and 5 close together: sweep every
  // letter over the whole hold.
  for (int tier = 1; tier <= 8; ++tier)
    for (int i = 0; i < 11; ++i)
      for (float t = -0.5f; t < 3.8f; t += 0.005f) {
        const float r = vezodarer::ripple(tier, i, 11, t, 1.0f);
        EXPECT_GE(r, -0.75f);
        EXPECT_LE(r, 1.0f);
      }
  // A neighbour follows 0.039 s later at 0.30 of the strength.
  const float t = 0.074f + 0.06f;
  EXPECT_NEAR(vezodarer::ripple(1, 5, 7, t, 1.0f), vezodarer::kick(0.06f), 1e-6f);
  EXPECT_NEAR(vezodarer::ripple(1, 4, 7, t + 0.039f, 1.0f), 0.30f * vezodarer::kick(0.06f), 1e-6f);
  EXPECT_FLOAT_EQ(vezodarer::ripple(1, 3, 7, t, 1.0f), 0.0f);
}

TEST(VezodarerTables, ATiersPuffsAreTheSameAtEveryLaunchAndWithinTheirRanges) {
  for (int tier = 1; tier <= 8; ++tier) {
    const std::vector<vezodarer::PuffSeed> a = vezodarer::puff_seeds(tier);
    const std::vector<vezodarer::PuffSeed> b = vezodarer::puff_seeds(tier);
    ASSERT_EQ(a.size(), vezodarer::beats(tier).size() * std::size_t(vezodarer::puffs_per_beat(tier)));
    for (std::size_t k = 0; k < a.size(); ++k) {
      EXPECT_EQ(a[k].delay, b[k].delay);
      EXPECT_EQ(a[k].color, b[k].color);
      const int n = int(k) % vezodarer::puffs_per_beat(tier);
      EXPECT_GE(a[k].delay, 0.042f * float(n) + 0.001f);
      EXPECT_LT(a[k].delay, 0.042f * float(n) + 0.065f);
      EXPECT_GE(a[k].life, 0.71f + 0.037f * float(tier));
      EXPECT_LT(a[k].life, 1.13f + 0.037f * float(tier) + 1e-6f);
      EXPECT_GE(a[k].spread, -1.0f);
      EXPECT_LE(a[k].spread, 1.0f);
    }
  }
  EXPECT_EQ(vezodarer::puff_seeds(1).size(), 2u);
  EXPECT_EQ(vezodarer::puff_seeds(8).size(), 28u);
}

TEST(VezodarerClears, OneLinePopsLetterFiveOfSauberWithTwoPuffsAndNoComboCaptions) {
  Stage s;
  ASSERT_NE(s.effect->candy(), nullptr);
  EXPECT_EQ(s.effect->candy()->get_z_index(), -1);
  s.launch_alternating(1, 4);
  EXPECT_FALSE(s.effect->combo().is_visible());
  EXPECT_FALSE(s.effect->combo_number().is_visible());
  for (const Caption* caption : {&s.effect->title(), &s.effect->combo(), &s.effect->combo_number()})
    EXPECT_EQ(caption->paint_kind(), PaintKind::Vezodarer);
  EXPECT_EQ(s.effect->title().colors().peach, vezodarer::BASE[0].lightened(0.11f));
  EXPECT_EQ(s.effect->current_palette()[2], Color::hex_rgb(0xFFB229));
  // At the top of the kick letter 5 stands higher than where the caption put it.
  const double top = s.effect->word_time() + 0.074 + 0.06;
  s.effect->at(top);
  const Vector2 popped = s.effect->center(5);
  const float scale_y = s.effect->title().glyph(5).scale.y;
  s.effect->title().pose(float(top - s.effect->word_time()) * 1.62f, 0.0f, 20.0f, false, false);
  EXPECT_LT(popped.y, s.effect->center(5).y - 3.0f);
  EXPECT_GT(scale_y, s.effect->title().glyph(5).scale.y);
  // Both puffs fly, from the beat letter, below it (its y is positive).
  s.effect->at(s.effect->word_time() + 0.084 + 0.3);
  const std::vector<PuffTile>& puffs = s.effect->candy()->puffs;
  ASSERT_EQ(puffs.size(), 2u);
  for (const PuffTile& tile : puffs) EXPECT_GT(tile.p.y, s.effect->center(5).y);
}

TEST(VezodarerClears, EightLinesShowAtMost28TilesAndNothingIsLeftBeforeTheHoldEnds) {
  Stage s;
  s.launch_alternating(8, 4);
  std::size_t most = 0;
  for (double age = 0.0; age < s.effect->end_time(); age += 1.0 / 60.0) {
    s.effect->at(age);
    most = std::max(most, s.effect->candy()->puffs.size());
  }
  EXPECT_GT(most, 10u);
  EXPECT_LE(most, 28u);
  // In the last 0.05 s: no visible tile, no pop, no glow.
  s.effect->at(s.effect->end_time() - 0.04);
  for (const PuffTile& tile : s.effect->candy()->puffs) EXPECT_LE(tile.color.a, 1e-6f);
  for (int i = 0; i < s.effect->title().letter_count(); ++i)
    EXPECT_FLOAT_EQ(vezodarer::ripple(8, i, 9, float(s.effect->age() - s.effect->word_time()),
                                      vezodarer::pop_fade(3.73f, float(s.effect->age()))),
                    0.0f);
  // The same tier launched again gives the same puffs.
  const std::vector<vezodarer::PuffSeed> first = s.effect->puff_paths();
  s.launch_alternating(8, 4);
  ASSERT_EQ(s.effect->puff_paths().size(), first.size());
  for (std::size_t k = 0; k < first.size(); ++k)
    EXPECT_EQ(s.effect->puff_paths()[k].turn, first[k].turn);
  for (int i = 0; i < 400 && s.effect->is_playing(); ++i) s.tree.process_frame(testing::kFrame);
  EXPECT_FALSE(s.effect->candy()->is_visible_in_tree());
}

TEST(VezodarerClears, ARelaunchMidRunStartsOverFromTheNewTiersOwnBeatsAndPuffs) {
  Stage s;
  s.launch_alternating(8, 4);
  for (int i = 0; i < 50; ++i) s.tree.process_frame(testing::kFrame);
  ASSERT_FALSE(s.effect->candy()->puffs.empty());
  // One line now: the eight-line seeds and pops must not leak into the new run's first poses.
  s.launch_alternating(1, 4);
  EXPECT_DOUBLE_EQ(s.effect->age(), 0.0);
  EXPECT_EQ(s.effect->puff_paths().size(), 2u);
  EXPECT_TRUE(s.effect->candy()->puffs.empty());
  for (int i = 0; i < s.effect->title().letter_count(); ++i)
    EXPECT_FLOAT_EQ(s.effect->title().glyph(i).scale.x, s.effect->title().glyph(0).scale.x) << i;
  std::size_t most = 0;
  while (s.effect->is_playing()) {
    s.tree.process_frame(testing::kFrame);
    most = std::max(most, s.effect->candy()->puffs.size());
  }
  EXPECT_EQ(most, 2u);
}

TEST(VezodarerClears, SevenLinesStartHalfwayBetweenLettersOneAndTwoAndPopLetterTwo) {
  Stage s;
  s.launch_alternating(7, 4);
  ASSERT_EQ(s.effect->title().letter_count(), 11);  // "Siebenfach!"
  const vezodarer::Beat first = vezodarer::beats(7)[0];
  EXPECT_FLOAT_EQ((first.x + 1.0f) / 2.0f * 10.0f, 1.5f);
  EXPECT_EQ(vezodarer::beat_letter(first.x, 11), 2);
  const float t = first.z + 0.074f + 0.06f;
  EXPECT_GT(vezodarer::ripple(7, 2, 11, t, 1.0f), 0.5f);
  EXPECT_LT(vezodarer::ripple(7, 1, 11, t, 1.0f), 0.3f);
}

}  // namespace
}  // namespace line_clears
