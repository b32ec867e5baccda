// The relief look's stage on a play screen without the game node: its studio and floor show
// only in the look, the marks follow the completion preview and redraw only on a change, and
// cleared tiles press into the floor (shorter under reduced motion) until a round start; a
// placement's ring on the floor ends once faded.

#include "themes/stage/relief_stage.hpp"

#include <gtest/gtest.h>

#include <variant>

#include "fake_play.hpp"
#include "themes/art/relief/relief_art.hpp"
#include "themes/art/relief/relief_clear_fx.hpp"
#include "themes/art/relief/relief_completion_marks.hpp"
#include "themes/stage/glass_lux_layers.hpp"
#include "themes/stage/look_stage_layers.hpp"

namespace themes::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kRelief = 10;

class ReliefStageTest : public ::testing::Test {
 protected:
  ReliefStageTest() : stage(play.context()) { play.view.mode = "play"; }
  ReliefStage& relief() { return stage.relief(); }
  FakePlay play;
  LookStageLayers stage;
};

TEST_F(ReliefStageTest, TheStudioAndTheFloorShowOnlyInTheReliefLook) {
  for (const int look : {kRelief, 4, kRelief}) {
    play.view.show_look(look);
    stage.sync(kFrame);
    SCOPED_TRACE(look);
    const bool shown = look == kRelief;
    EXPECT_EQ(relief().studio()->is_visible(), shown);
    if (shown) {
      EXPECT_EQ(relief().studio()->get_material(), ReliefArt::backdrop());
      EXPECT_EQ(stage.glass_layers().lux_floor()->get_material(), ReliefArt::floor_material());
      EXPECT_TRUE(stage.glass_layers().lux_floor()->is_visible());
      EXPECT_EQ(relief().studio()->get_size(), stage.backdrop_rect().size);
      // The studio leaves out only what the opaque floor covers.
      ASSERT_TRUE(relief().studio()->hole().has_value());
      const engine::Rect2 hole = *relief().studio()->hole();
      const engine::Vector2 at = relief().studio()->get_position() + hole.position;
      const engine::Control& floor = *stage.glass_layers().lux_floor();
      EXPECT_GE(at.x, floor.get_position().x);
      EXPECT_GE(at.y, floor.get_position().y);
      EXPECT_LE(at.x + hole.size.x, floor.get_position().x + floor.get_size().x);
      EXPECT_LE(at.y + hole.size.y, floor.get_position().y + floor.get_size().y);
    }
  }
}

TEST_F(ReliefStageTest, MarksFollowThePreviewRedrawOnlyOnAChangeAndLeaveWithTheLook) {
  play.view.show_look(kRelief);
  stage.sync(kFrame);
  ReliefCompletionMarks& marks = *relief().marks();
  EXPECT_EQ(marks.get_position(), play.view.board_origin);
  const int before = marks.redraws();
  stage.completion_preview_updated();
  EXPECT_EQ(marks.redraws(), before) << "clear on empty marks does nothing";

  play.view.set_highlight({56, 57, 58, 59, 60, 61, 62, 63});
  stage.completion_preview_updated();
  EXPECT_EQ(marks.cells().indices.size(), 8u);
  EXPECT_EQ(marks.redraws(), before + 1);
  stage.completion_preview_updated();
  EXPECT_EQ(marks.redraws(), before + 1) << "an unchanged preview does not redraw";
  // No tiles stand on the board of this screen, so none is an accent tile.
  for (const bool orange : marks.cells().orange) EXPECT_FALSE(orange);

  play.view.show_look(4);
  stage.sync(kFrame);
  EXPECT_TRUE(marks.cells().indices.empty()) << "cleared outside the relief look";
}

TEST_F(ReliefStageTest, ClearedTilesPressUntilTheirLifeOrTheNextRound) {
  play.view.show_look(kRelief);
  stage.sync(kFrame);
  ReliefClearFX& pool = *relief().pressed_tiles();
  for (int i = 0; i < 8; ++i) stage.relief_press(play.view.cell_center(i), {1, 1, 1, 1}, 0.02 * i);
  EXPECT_EQ(pool.pool().tiles().size(), 8u);
  EXPECT_EQ(pool.get_visible_instance_count(), 8);
  EXPECT_TRUE(pool.is_processing());
  stage.round_reset();
  EXPECT_TRUE(pool.pool().empty());
  EXPECT_EQ(pool.get_visible_instance_count(), 0);
  EXPECT_FALSE(pool.is_processing());

  // Under reduced motion every tile presses at once and is gone after 0.17 s.
  play.view.reduced = true;
  stage.relief_press(play.view.cell_center(0), {1, 1, 1, 1}, 0.0);
  EXPECT_DOUBLE_EQ(pool.pool().tiles()[0].life, relief::PressedTilePool::REDUCED_LIFE);
}

// The floor's placement ring: its strength as the floor shader reads it.
float ring_strength() {
  const engine::ShaderValue* reach = ReliefArt::floor_material()->get_shader_parameter("ring_reach");
  return reach != nullptr ? std::get<engine::Vector2>(*reach).y : -1.0f;
}

TEST_F(ReliefStageTest, APlacementsRingFadesOutAndIdlePlayDrawsNone) {
  play.view.show_look(kRelief);
  stage.sync(kFrame);
  EXPECT_EQ(ring_strength(), 0.0f) << "no placement yet";
  for (int placement = 0; placement < 2; ++placement) {
    SCOPED_TRACE(placement);
    stage.lux_impulse(play.view.cell_center(27), 3);
    stage.sync(kFrame);
    EXPECT_GT(ring_strength(), 0.5f) << "a fresh ring shines";
    // The impact light's age stops at its cap and its power stays: the ring ends by itself,
    // before the cap, and stays off however long the board rests.
    int frames = 1;
    while (ring_strength() != 0.0f && frames < 600) {
      stage.sync(kFrame);
      ++frames;
    }
    EXPECT_LT(frames * kFrame, 1.5) << "gone within a second and a half";
    for (int i = 0; i < 240; ++i) stage.sync(kFrame);
    EXPECT_EQ(ring_strength(), 0.0f);
  }
}

}  // namespace
}  // namespace themes::testing
