// The water and relief clears as nodes: what the effect table makes for their looks, the
// colours the dispatcher reads, the relief word's lifted tiles drawn, and the water sheet's
// width and its rest once the flow has ended, when it is not drawn.
#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "clear_stage.hpp"
#include "feedback/line_clears/effect_table.hpp"
#include "feedback/line_clears/relief/relief_clears.hpp"
#include "feedback/line_clears/relief/relief_lift.hpp"
#include "feedback/line_clears/water/water_clears.hpp"

namespace line_clears {
namespace {

using testing::Stage;

float param(const engine::ShaderMaterial& m, std::string_view name) {
  const engine::ShaderValue* v = m.get_shader_parameter(name);
  return v != nullptr && std::holds_alternative<float>(*v) ? std::get<float>(*v) : -1.0f;
}

TEST(WaterReliefEffects, TheTableMakesBothLooksEffectsInTheOpalFamily) {
  const EffectEntry& water = effect_table().at(8);
  const EffectEntry& relief = effect_table().at(10);
  EXPECT_EQ(water.family, EffectFamily::Opal);
  EXPECT_EQ(relief.family, EffectFamily::Opal);
  EXPECT_NE(dynamic_cast<WaterClears*>(water.make().get()), nullptr);
  EXPECT_NE(dynamic_cast<ReliefClears*>(relief.make().get()), nullptr);
}

TEST(WaterReliefEffects, TheReliefWordIsPorcelainWithAnOrangeFootAndLiftsItsTiles) {
  Stage<ReliefClears> s;
  s.launch(3, {2, 3});
  EXPECT_EQ(s.effect->title().colors().peach.to_html(), relief::PORCELAIN.to_html());
  EXPECT_EQ(s.effect->title().colors().coral.to_html(), relief::orange(3).to_html());
  ASSERT_EQ(s.effect->current_palette().size(), 6u);
  s.effect->at(1.0);
  int polygons = 0;
  for (const engine::DrawCommand& c : s.effect->draw_commands()) {
    polygons += std::holds_alternative<engine::PolygonCommand>(c.body) ? 1 : 0;
  }
  EXPECT_GE(polygons, 1) << "the lifted tiles' lit tops";
}

TEST(WaterReliefEffects, TheWaterSheetKeepsItsWidthCapAndRestsOnceTheFlowHasEnded) {
  Stage<WaterClears> s;
  s.launch(8, {2, 3});
  ASSERT_NE(s.effect->sheet(), nullptr);
  EXPECT_EQ(s.effect->title().paint().get_shader(), water_lettering_shader());
  EXPECT_EQ(s.effect->droplets().size(), 30u);
  EXPECT_EQ(s.effect->title().colors().peach.to_html(), water::water_tone(8).to_html());
  s.effect->at(1.2);
  EXPECT_LE(s.effect->sheet()->get_size().x, 2.29f * 0.44f * 590.0f + 1e-3f);
  const auto* sheet_paint = dynamic_cast<engine::ShaderMaterial*>(s.effect->sheet()->get_material().get());
  ASSERT_NE(sheet_paint, nullptr);
  EXPECT_GT(param(*sheet_paint, "strength"), 0.0f);
  EXPECT_TRUE(s.effect->sheet()->is_visible());
  s.effect->at(s.effect->end_time() - 0.05);
  EXPECT_FLOAT_EQ(s.effect->flow_phase(), 1.0f);
  EXPECT_FLOAT_EQ(param(*sheet_paint, "strength"), 0.0f);
  EXPECT_FLOAT_EQ(param(s.effect->title().paint(), "force"), 0.0f);
  // A sheet at rest draws nothing, so it is not drawn; a new launch's flow shows it again.
  EXPECT_FALSE(s.effect->sheet()->is_visible());
  s.launch(8, {2, 3});
  s.effect->at(1.2);
  EXPECT_TRUE(s.effect->sheet()->is_visible());
}

}  // namespace
}  // namespace line_clears
