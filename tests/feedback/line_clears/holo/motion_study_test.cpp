// The Holo clear: the light edition whatever it is told, the foil colours and the foil phase
// that keeps running, one pearl at one line, the gather from every cleared line, the capped
// reach of the figures, the wrapping tones and the orb sweep along the lines.
#include <gtest/gtest.h>

#include <vector>

#include "clear_stage.hpp"
#include "feedback/line_clears/holo/holo_clears.hpp"

namespace line_clears {
namespace {

using testing::kBoard;
using testing::kFrame;

float parameter(const Caption& caption, const char* name) {
  const engine::ShaderValue* value = caption.paint().get_shader_parameter(name);
  return value != nullptr && std::holds_alternative<float>(*value) ? std::get<float>(*value) : -1.0f;
}

TEST(HoloClears, AlwaysFoilOnTheLightEditionWithTheTiersColoursAndARunningPhase) {
  testing::Stage<HoloClears> s;
  testing::Probe<HoloClears>* effect = s.effect;
  effect->set_options(EffectOptions{.light_edition = false});
  effect->set_light_edition(false);
  s.launch(4, {1, 2, 3}, {4}, 5);
  EXPECT_TRUE(effect->light_edition());
  const Color f = holo::FOIL_COLORS[3];
  EXPECT_EQ(effect->title().colors().peach, f.darkened(0.16f));  // the face the dispatcher reads
  EXPECT_EQ(effect->combo_number().colors().peach, f.lightened(0.16f));
  EXPECT_EQ(effect->combo_number().colors().cream, f.lightened(0.37f).lightened(0.22f));
  for (const Caption* caption : {&effect->title(), &effect->combo(), &effect->combo_number()}) {
    EXPECT_EQ(caption->paint_kind(), PaintKind::Opal);
    EXPECT_FLOAT_EQ(parameter(*caption, "light_edition"), 1.0f);
    EXPECT_FLOAT_EQ(parameter(*caption, "spectrum"), 0.57f + 0.041f * 4);
    EXPECT_FLOAT_EQ(parameter(*caption, "foil_color_mix"), 0.84f + 0.012f * 4);
  }
  // The phase runs with the age, also while the word stands still late in the hold.
  for (const double age : {0.5, 2.0, 2.5}) {
    effect->at(age);
    EXPECT_FLOAT_EQ(parameter(effect->title(), "foil_phase"), 2.25f * float(age) + 0.47f * 4);
    EXPECT_FLOAT_EQ(parameter(effect->combo(), "foil_phase"), 2.25f * float(age) + 0.47f * 4 + 0.41f);
    EXPECT_FLOAT_EQ(parameter(effect->combo_number(), "foil_phase"),
                    2.25f * float(age) + 0.47f * 4 + 0.82f);
  }
}

TEST(HoloTables, OneLineShowsOnePearlFromJustBeforeTheWordTime) {
  const std::vector<LaneAxis> axes = {{{-295, 35}, {295, 35}, false}};
  EXPECT_EQ(holo::figure(1, 0.3f, 1.0f, 200.0f, axes, Color()).pearls.size(), 1u);
  EXPECT_FLOAT_EQ(holo::figure(1, -0.10f, 1.0f, 200.0f, axes, Color()).pearls[0].opacity, 0.0f);
  EXPECT_GT(holo::figure(1, -0.08f, 1.0f, 200.0f, axes, Color()).pearls[0].opacity, 0.0f);
  // It glides from below the left of the word to above its right.
  const holo::Pearl early = holo::figure(1, 0.0f, 1.0f, 200.0f, axes, Color()).pearls[0];
  const holo::Pearl late = holo::figure(1, 0.7f, 1.0f, 200.0f, axes, Color()).pearls[0];
  EXPECT_LT(early.point.x, 0.0f);
  EXPECT_GT(early.point.y, 20.0f);
  EXPECT_GT(late.point.x, 150.0f);
  EXPECT_LT(late.point.y, 0.0f);
}

TEST(HoloTables, TheGatherTakesTwoPearlsFromEveryClearedLineEvenPastEight) {
  std::vector<LaneAxis> axes;
  for (int i = 0; i < 10; ++i) {
    const float y = -139.0f + 74.0f * float(i % 8);
    axes.push_back({{-295, y}, {295, y}, false});
  }
  const holo::Figure f = holo::figure(8, 0.2f, 1.0f, 240.0f, axes, Color());
  EXPECT_EQ(f.pearls.size(), 2 * axes.size() + 36);
  // Early in the gather each pearl leaves from 12 % or 88 % along its line.
  const holo::Figure start = holo::figure(8, -0.30f, 1.0f, 240.0f, axes, Color());
  EXPECT_NEAR(start.pearls[18].point.x, axes[9].from.lerp(axes[9].to, 0.12f).x, 1e-3f);
  EXPECT_NEAR(start.pearls[19].point.x, axes[9].from.lerp(axes[9].to, 0.88f).x, 1e-3f);
}

TEST(HoloTables, TheFiguresReachNoFurtherThan2537UnitsAndTonesWrapAroundSix) {
  EXPECT_FLOAT_EQ(holo::figure_edge(279.0f, 590.0f), 253.7f);
  EXPECT_FLOAT_EQ(holo::figure_edge(200.0f, 590.0f), 200.0f);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(holo::orb_tone(k + 6), holo::ORB_TONES[std::size_t(k)]);
    EXPECT_EQ(holo::orb_tone(k + 30), holo::ORB_TONES[std::size_t(k)]);
  }
}

TEST(HoloTables, OrbsSweepEachLineInTurnTheOddOnesTheOtherWay) {
  const std::vector<LaneAxis> axes = {{{-295, 35}, {295, 35}, false},
                                      {{-258, -176}, {-258, 414}, true}};
  // Before the first line's start nothing; once both run, four orbs each.
  EXPECT_TRUE(holo::board_orbs(axes, 2, 0.03f).empty());
  const std::vector<holo::Spot> orbs = holo::board_orbs(axes, 2, 0.25f);
  ASSERT_EQ(orbs.size(), 8u);
  EXPECT_LT(orbs[0].point.x, orbs[3].point.x);  // along the row from its start
  EXPECT_GT(orbs[4].point.y, orbs[7].point.y);  // along the column from its end
  EXPECT_EQ(orbs[5].color, holo::orb_tone(1 + 1 + 2));
  EXPECT_TRUE(holo::board_orbs(axes, 2, 0.03f + 0.041f + 0.60f).empty());
}

TEST(MotionStudy, TheDispatchersEffectDrawsTheFigureAndEndsWithItsLifetime) {
  engine::SceneTree tree;
  MotionStudy* effect = tree.get_root()->make_child<MotionStudy>();
  const std::vector<std::int32_t> rows = {0, 1, 2, 3, 4, 5, 6, 7}, columns = {0, 1};
  effect->launch_tier(8, 9, kBoard, rows, columns, 74.0f);
  for (int i = 0; i < 60; ++i) tree.process_frame(kFrame);
  effect->update_draw_commands();
  EXPECT_GT(effect->draw_commands().size(), 40u);
  for (int i = 0; i < 240 && effect->is_playing(); ++i) tree.process_frame(kFrame);
  EXPECT_FALSE(effect->is_playing());
  EXPECT_NEAR(effect->age(), 3.73, 1.0 / 30.0);
}

}  // namespace
}  // namespace line_clears
