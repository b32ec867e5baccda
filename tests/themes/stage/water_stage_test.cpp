// The water look's stage on a play screen without the game node: its layers show and fill only
// in the look, a placement and a clear add ripples, streams and pops that the layers draw once
// they have started, and the materials receive exactly four ripple events.

#include "themes/stage/water_stage.hpp"

#include <gtest/gtest.h>

#include "fake_play.hpp"
#include "themes/art/wasser/water_art.hpp"
#include "themes/art/wasser/water_layers.hpp"
#include "themes/stage/glass_lux_layers.hpp"
#include "themes/stage/look_stage_layers.hpp"

namespace themes::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWater = 8;

class WaterStageTest : public ::testing::Test {
 protected:
  WaterStageTest() : stage(play.context(), 5) {
    play.view.mode = "play";
    play.view.show_look(kWater);
  }
  WaterStage& water() { return stage.water(); }
  FakePlay play;
  LookStageLayers stage;
};

TEST_F(WaterStageTest, PlacementsAndClearsFillTheLayersAndLeavingTheLookEmptiesThem) {
  stage.sync(kFrame);
  EXPECT_TRUE(water().bubbles()->is_visible());
  EXPECT_EQ(water().bubbles()->get_visible_instance_count(), 9);
  ASSERT_NE(water().frame(), nullptr);
  EXPECT_TRUE(water().frame()->is_visible());
  EXPECT_EQ(water().frame()->get_parent(), play.view.frame);

  stage.water_placement(play.view.cell_center(27), {0.2f, 0.8f, 1.0f, 1.0f}, 1);
  board::ClearResult clear;
  for (int i = 0; i < 8; ++i) clear.indices.push_back(i);
  clear.rows = {0};
  clear.lines = 1;
  stage.water_line_clear(clear, std::vector<double>(8, 0.0));
  stage.sync(kFrame);
  EXPECT_EQ(water().model().ripples().events().size(), 3u);
  EXPECT_EQ(water().model().jets().records().size(), 5u + 8 * 3);
  EXPECT_EQ(water().model().burst().particles().size(), 3u + 8 * 6);
  // The layers draw only what has started: a stream bubble or a droplet still waiting out its
  // delay would be a quad of nothing. A ring draws in its pieces.
  const auto drawn = [this] {
    int jets = 0, burst = 0;
    for (const auto& b : water().model().jets().records()) jets += b.t > 0.0 ? 1 : 0;
    for (const auto& r : water().model().burst().particles()) {
      if (r.t >= 0.0) burst += r.kind == water::KIND_RING ? water::Burst::RING_PIECES : 1;
    }
    EXPECT_EQ(water().jets()->get_visible_instance_count(), jets);
    EXPECT_EQ(water().burst()->get_visible_instance_count(), burst);
    return burst;
  };
  const int first = drawn();
  EXPECT_LT(first, 3 + 8 * 6);
  for (int i = 0; i < 3; ++i) stage.sync(kFrame);
  EXPECT_GT(drawn(), first) << "the waiting ones show once their delay has run";
  const engine::ShaderValue* events =
      WaterArt::tile_material()->get_shader_parameter("ripple_events");
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(std::get<std::vector<engine::ShaderVec4>>(*events).size(), 4u);
  // The rippled floor lies over the calm one while the ripples run, each part with the rings
  // that reach it, and leaves with them.
  GlassLuxLayers& glass = stage.glass_layers();
  EXPECT_EQ(glass.lux_floor()->get_material(), WaterArt::get_floor_material());
  const std::size_t parts = glass.water_floor_parts().size();
  EXPECT_GE(parts, 1u);
  for (std::size_t i = 0; i < parts; ++i) {
    const engine::ShaderValue* rings = WaterArt::rippled_floor_material(i)->get_shader_parameter("live_ripples");
    ASSERT_NE(rings, nullptr);
    EXPECT_GE(std::get<int>(*rings), 1);
    EXPECT_LE(std::get<int>(*rings), 3);
  }

  // The dispatcher empties the streams before a water clear's effect.
  stage.empty_water_jets();
  EXPECT_EQ(water().jets()->get_visible_instance_count(), 0);
  for (int i = 0; i < 26; ++i) stage.sync(0.1);
  EXPECT_TRUE(water().model().ripples().events().empty());
  EXPECT_TRUE(glass.water_floor_parts().empty());

  play.view.show_look(4);
  stage.sync(kFrame);
  EXPECT_FALSE(water().bubbles()->is_visible());
  EXPECT_FALSE(water().burst()->is_visible());
  EXPECT_FALSE(water().frame()->is_visible());
  EXPECT_EQ(water().bubbles()->get_visible_instance_count(), 0);
  EXPECT_EQ(water().burst()->get_visible_instance_count(), 0);
  EXPECT_TRUE(water().model().ripples().events().empty());
}

TEST_F(WaterStageTest, UnderReducedMotionClearsOnlyPopAndPlacementsMakeNoRipple) {
  play.view.reduced = true;
  stage.sync(kFrame);
  stage.water_placement(play.view.cell_center(27), {0.2f, 0.8f, 1.0f, 1.0f}, 0);
  board::ClearResult clear;
  for (int i = 0; i < 8; ++i) clear.indices.push_back(i);
  stage.water_line_clear(clear, std::vector<double>(8, 0.0));
  EXPECT_TRUE(water().model().ripples().events().empty());
  EXPECT_EQ(water().model().burst().particles().size(), 8u);
  EXPECT_TRUE(water().model().jets().records().empty());
  stage.water_board_clear_wave(play.view.cell_center(27), {0.2f, 0.8f, 1.0f, 1.0f});
  EXPECT_EQ(water().model().burst().particles().size(), 8u) << "no board clear under reduced motion";
}

// The wave is the spectacle's, which runs only for a rewarded board clear and after its look
// switch: a board clear too early for the reward sends nothing of its own.
TEST_F(WaterStageTest, TheSpectaclesWaveSendsItsRippleAndTwoRingsAnUnrewardedClearNothing) {
  stage.sync(kFrame);
  play::BoardCleared clear;
  clear.look_id = kWater;
  clear.placement = 2;  // too early for the reward: the look stays, no spectacle
  stage.board_cleared(clear);
  EXPECT_TRUE(water().model().ripples().events().empty());
  EXPECT_TRUE(water().model().burst().particles().empty());
  stage.water_board_clear_wave(play.view.cell_center(27), {0.2f, 0.8f, 1.0f, 1.0f});
  ASSERT_EQ(water().model().ripples().events().size(), 1u);
  EXPECT_FLOAT_EQ(water().model().ripples().events()[0].strength, 1.65f);
  ASSERT_EQ(water().model().burst().particles().size(), 2u);
  EXPECT_NEAR(water().model().burst().particles()[1].r, 374.4f, 1e-3);
}

}  // namespace
}  // namespace themes::testing
