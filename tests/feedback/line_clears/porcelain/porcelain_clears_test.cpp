// The Porzellan clear: its flower sites and their timing, second flowers from five lines, the
// satin lettering with the colours the dispatcher reads, and what it and its painted layer draw
// (and do not).
#include <gtest/gtest.h>

#include <vector>

#include "clear_stage.hpp"
#include "feedback/line_clears/porcelain/porcelain_clears.hpp"
#include "drawn_glow_spots.hpp"

namespace line_clears {
namespace {

using Stage = testing::Stage<PorcelainClears>;

template <class Command>
int count(const engine::CanvasItem& item) {
  int n = 0;
  for (const engine::DrawCommand& command : item.draw_commands())
    n += std::holds_alternative<Command>(command.body);
  return n;
}

TEST(PorcelainTables, OneLineOpensOneFlowerBelowRightOfTheWord011SecondsAfterTheWordTime) {
  const std::vector<porcelain::FlowerCue> cues = porcelain::flower_cues(1, 0.5f);
  ASSERT_EQ(cues.size(), 1u);
  EXPECT_EQ(cues[0].site, Vector2(0.68f, 0.69f));
  EXPECT_FLOAT_EQ(cues[0].cue, 0.5f - 0.11f);
  EXPECT_FLOAT_EQ(cues[0].size, 1.0f);
  EXPECT_FLOAT_EQ(porcelain::flower_life(1, 0), 1.142f);
  const float edge = 200.0f;
  auto at = [&](float t) { return porcelain::painted_flower(1, porcelain::flower_cues(1, t)[0], edge, 1.0f); };
  EXPECT_FALSE(at(0.11f).shown);
  EXPECT_TRUE(at(0.12f).shown);
  EXPECT_TRUE(at(0.11f + 1.13f).shown);
  EXPECT_FALSE(at(0.11f + 1.142f).shown);
  // Fully open it stands below and to the right of the word.
  const porcelain::FlowerPose open = at(0.11f + 0.5f);
  EXPECT_GT(open.offset.x, 0.5f * edge);
  EXPECT_GT(open.offset.y, 60.0f);
  EXPECT_FLOAT_EQ(open.opening, 1.0f);
}

TEST(PorcelainTables, FromFiveLinesEverySiteHasASmallerSecondFlower026SecondsLater) {
  for (int tier = 1; tier <= 8; ++tier) {
    const std::span<const Vector2> sites = porcelain::curves(tier);
    ASSERT_EQ(sites.size(), std::size_t(tier)) << tier;
    const float t = 1.0f;
    const std::vector<porcelain::FlowerCue> cues = porcelain::flower_cues(tier, t);
    const float step = tier <= 4 ? 0.13f : 0.087f;
    ASSERT_EQ(cues.size(), sites.size() * (tier >= 5 ? 2u : 1u)) << tier;
    for (std::size_t i = 0; i < sites.size(); ++i) {
      const porcelain::FlowerCue& first = cues[tier >= 5 ? 2 * i : i];
      EXPECT_EQ(first.index, int(i));
      EXPECT_FLOAT_EQ(first.cue, t - 0.11f - float(i) * step) << tier << " " << i;
      if (tier < 5) continue;
      const porcelain::FlowerCue& second = cues[2 * i + 1];
      EXPECT_EQ(second.index, int(i) + tier);
      EXPECT_FLOAT_EQ(second.size, 0.55f);
      EXPECT_FLOAT_EQ(second.cue, first.cue - 0.26f);
      EXPECT_FLOAT_EQ(second.site.x, 0.89f * sites[i].x - 0.065f);
      EXPECT_FLOAT_EQ(second.site.y, 0.88f * sites[i].y + 0.07f);
      // Its colour comes from the pastel list shifted by the tier.
      const porcelain::FlowerPose pose = porcelain::painted_flower(tier, second, 220.0f, 1.0f);
      if (pose.shown) {
        EXPECT_EQ(pose.pigment,
                  porcelain::PASTELS[std::size_t(tier - 1)].lerp(
                      porcelain::PASTELS[std::size_t((tier + second.index + 2) % 8)], 0.57f));
      }
    }
  }
}

TEST(PorcelainClears, LettersInSatinWithThePaleFaceTheDispatcherReadsAndThePorcelainPalette) {
  Stage s;
  s.launch(1);
  const Color p = porcelain::PASTELS[0];
  for (const Caption* caption :
       {&s.effect->title(), &s.effect->combo(), &s.effect->combo_number()})
    EXPECT_EQ(caption->paint_kind(), PaintKind::Satin);
  EXPECT_EQ(s.effect->title().colors().peach, p.lightened(0.65f));
  EXPECT_EQ(s.effect->title().colors().cream, porcelain::IVORY);
  EXPECT_EQ(s.effect->combo_number().colors().peach, p.lightened(0.31f));
  const std::vector<Color>& palette = s.effect->current_palette();
  ASSERT_EQ(palette.size(), 6u);
  EXPECT_EQ(palette[LIGHT], porcelain::IVORY);
  EXPECT_EQ(palette[WALL], p.darkened(0.58f));
  EXPECT_EQ(palette[DARK], Color::hex_rgb(0x54425D));
  EXPECT_FALSE(s.effect->combo().is_visible());
  EXPECT_DOUBLE_EQ(s.effect->end_time(), 1.94);
}

TEST(PorcelainClears, DrawsItsGlowAndFlowersButNoneOfTheGemDrawing) {
  Stage s;
  s.launch(1);
  const engine::CanvasItem& item = *s.effect;
  // Early, while the opal family's board light would run: only the glow behind the word.
  s.effect->at(s.effect->word_time() + 0.05);
  EXPECT_EQ(testing::drawn_spots(item).size(), 1u);
  EXPECT_EQ(count<engine::PolygonCommand>(item), 0);
  // The flower open: its shadow, and on the painted layer under the captions a quad for each
  // petal with its dot and one for the heart with its highlight.
  s.effect->at(s.effect->word_time() + 0.11 + 0.5);
  EXPECT_EQ(testing::drawn_spots(item).size(), 2u);
  EXPECT_EQ(count<engine::PolygonCommand>(item), 0);
  PaintedFlowers& layer = *s.effect->painted_flowers();
  EXPECT_EQ(s.effect->get_child(0), &layer);
  layer.update_draw_commands();
  EXPECT_EQ(count<engine::PolygonCommand>(layer), 5 + 1);
  // Eight lines: sixteen flowers share the hold; all are gone before it ends.
  s.launch(8);
  s.effect->at(s.effect->end_time() - 0.001);
  layer.update_draw_commands();
  EXPECT_EQ(count<engine::PolygonCommand>(layer), 0);
}

}  // namespace
}  // namespace line_clears
