// The Glasierte Keramik clear: which letter a blossom grows from, buds and their timing, blue
// on every fourth index, the fade before the lifetime, the glazed lettering and the blossom
// layer that follows the letters under the effect.
#include <gtest/gtest.h>

#include <vector>

#include "clear_stage.hpp"
#include "feedback/line_clears/porcelain/ceramic_clears.hpp"
#include "drawn_glow_spots.hpp"

namespace line_clears {
namespace {

TEST(CeramicTables, AnAnchorPicksTheNearestLetterFromTheFirstToTheClosingMark) {
  const struct {
    float anchor;
    int letters, letter;
  } cases[] = {{0.0f, 7, 0}, {1.0f, 7, 6}, {0.5f, 7, 3}, {0.88f, 7, 5}, {0.5f, 8, 4},
               {0.18f, 8, 1}, {1.0f, 11, 10}, {0.3f, 0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(ceramic::anchor_letter(c.anchor, c.letters), c.letter) << c.anchor << " " << c.letters;
}

TEST(CeramicTables, TheFirstBlossomAlwaysHasABudAndFromFiveLinesEveryOne) {
  for (int tier = 1; tier <= 8; ++tier) {
    const std::span<const ceramic::Bloom> all = ceramic::blooms(tier);
    ASSERT_EQ(all.size(), std::size_t(tier));
    const float t = 0.9f;
    const std::vector<ceramic::Sprout> list = ceramic::sprouts(tier, t);
    ASSERT_EQ(list.size(), all.size() + (tier >= 5 ? all.size() : 1u)) << tier;
    std::size_t k = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
      const ceramic::Sprout& blossom = list[k++];
      EXPECT_FALSE(blossom.bud);
      EXPECT_FLOAT_EQ(blossom.life, t - all[i].cue - 0.054f);
      if (i != 0 && tier < 5) continue;
      const ceramic::Sprout& bud = list[k++];
      ASSERT_TRUE(bud.bud) << tier << " " << i;
      EXPECT_NEAR(blossom.life - bud.life, 0.186f, 1e-5f);
      EXPECT_EQ(bud.index, int(i) + tier);
      EXPECT_FLOAT_EQ(bud.direction, all[i].direction - 0.06f);
      // Nearer the middle of the word (a blossom in the very middle puts its bud on the left).
      EXPECT_FLOAT_EQ(bud.anchor, all[i].anchor + (all[i].anchor < 0.5f ? 0.044f : -0.044f));
      // The same moment of their lives: a bud is 60 % of its blossom.
      ceramic::Sprout twin = blossom;
      twin.bud = true;
      twin.index = blossom.index;
      const ceramic::BlossomPose a = ceramic::blossom_pose(tier, blossom, 1.0f);
      const ceramic::BlossomPose b = ceramic::blossom_pose(tier, twin, 1.0f);
      if (a.shown) {
        EXPECT_FLOAT_EQ(b.diameter, 0.60f * a.diameter);
      }
    }
  }
}

TEST(CeramicTables, EveryFourthIndexIsBlueAndTheFadeClosesBeforeTheLifetime) {
  for (int index = 0; index < 12; ++index) {
    const ceramic::Sprout s{0.5f, 0.7f, index, 0.4f, false};
    const ceramic::BlossomPose pose = ceramic::blossom_pose(3, s, 1.0f);
    ASSERT_TRUE(pose.shown);
    const Color expected = index % 4 == 3 ? ceramic::PETAL_BLUE : ceramic::IVORY;
    EXPECT_EQ(pose.color.with_alpha(1.0f), expected) << index;
    EXPECT_GT(pose.color.a, 0.0f);
  }
  EXPECT_FLOAT_EQ(ceramic::blossom_fade(2.67f, 2.67f - 0.52f), 1.0f);
  EXPECT_FLOAT_EQ(ceramic::blossom_fade(2.67f, 2.67f - 0.05f), 0.0f);
  EXPECT_FALSE(ceramic::blossom_pose(3, {0.5f, 0.7f, 0, 0.0f, false}, 1.0f).shown);
}

TEST(CeramicClears, GlazesTheWordInCobaltAndGrowsBlossomsFromItsLettersUnderTheEffect) {
  testing::Stage<CeramicClears> s;
  testing::Probe<CeramicClears>* effect = s.effect;
  ASSERT_NE(effect->flowers(), nullptr);
  EXPECT_EQ(effect->flowers()->get_z_index(), -1);
  s.launch(2, {2, 5}, {}, 4);
  const Color b = ceramic::COBALT[1];
  for (const Caption* caption : {&effect->title(), &effect->combo(), &effect->combo_number()})
    EXPECT_EQ(caption->paint_kind(), PaintKind::Glaze);
  EXPECT_EQ(effect->title().colors().peach, b);  // the face colour the dispatcher reads
  EXPECT_EQ(effect->combo_number().colors().peach, Color::hex_rgb(0x527AAF));
  EXPECT_EQ(effect->current_palette()[LIGHT], ceramic::PORCELAIN);

  // "Doppelt!" grows its first blossom from letter 1 (anchor 0.18 of eight letters).
  effect->at(effect->word_time() + 0.03 + 0.054 + 0.3);
  const std::vector<BlossomRecord>& blooms = effect->flowers()->blooms;
  ASSERT_FALSE(blooms.empty());
  const Caption& word = effect->title();
  const Vector2 letter = letter_point(word, 1, word.glyph(1).rect().get_center());
  const ceramic::BlossomPose pose = ceramic::blossom_pose(
      2, ceramic::sprouts(2, float(effect->age() - effect->word_time()))[0],
      ceramic::blossom_fade(float(effect->end_time()), float(effect->age())));
  EXPECT_NEAR(blooms[0].position.x, letter.x + pose.offset.x, 1e-3f);
  EXPECT_NEAR(blooms[0].position.y, letter.y + pose.offset.y, 1e-3f);
  // The family's light along the cleared lines runs in cobalt under the two glows.
  effect->at(0.2);
  const int glows = int(testing::drawn_spots(*effect).size());
  EXPECT_GE(glows, 2 + 3);

  // Nothing is left at the end, and the layer hides with the effect.
  effect->at(effect->end_time() - 0.05);
  for (const BlossomRecord& bloom : effect->flowers()->blooms) EXPECT_LE(bloom.color.a, 1e-6f);
  for (int i = 0; i < 400 && effect->is_playing(); ++i) s.tree.process_frame(testing::kFrame);
  EXPECT_FALSE(effect->is_playing());
  EXPECT_FALSE(effect->flowers()->is_visible_in_tree());
}

}  // namespace
}  // namespace line_clears
