// The clay view through Mesa's software rasteriser: a shader that does not compile leaves the
// view unusable after its warm-up frame, and the forced clay scene (one body of each form in
// the wells and eight stains, the look as a clay round shows it) against the goldens in
// docs/screens, alone and under the 2D board's cell outlines. Regenerate the goldens with
// docs/screens/clay-view.sh. A golden matches when at most 0.1 % of pixels differ by more than
// 2/255 in any channel.
#include <gtest/gtest.h>

#include <fstream>

#include "clay_view_fixture.hpp"
#include "engine/app/window.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/image.hpp"
#include "engine/render3d/mesh_node_3d.hpp"
#include "engine/render3d/viewport_3d.hpp"
#include "engine/time/flow.hpp"
#include "log_counter.hpp"
#include "render3d_test_support.hpp"

namespace themes::testing {
namespace {

using plinvor::test::LogCounter;

// The 2D board as the game lays it out: 64 cell outlines, 72 units with gaps of 2.
class BoardOutline final : public engine::Control {
 protected:
  void _draw() override {
    for (int i = 0; i < 64; ++i)
      draw_rect({{37.0f + 74.0f * (i % 8), 300.0f + 74.0f * (i / 8)}, {72, 72}},
                engine::Color(0.1f, 0.1f, 0.25f, 0.85f), false, 2.0f);
  }
};

// The game node at the nominal 720 x 1280 window: 664 units wide, scaled and centred.
struct GpuStage {
  engine::SceneTree tree;
  FakeClayGame game;
  engine::Control* game_node = nullptr;
  ClayView* view = nullptr;

  GpuStage() {
    game_node = tree.get_root()->make_child<engine::Control>("Game");
    game_node->set_scale({game.scale, game.scale});
    game_node->set_position({(720.0f - 664.0f * game.scale) / 2.0f, 0.0f});
    view = game_node->make_child<ClayView>();
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      tree.process_frame(1.0 / 60);
      engine::testing::renderer_3d()->render_viewports(*tree.get_root());
      tree.notify_frame_drawn();
    }
  }
  engine::Image picture() {
    static std::unique_ptr<engine::CanvasRenderer> canvas =
        engine::CanvasRenderer::create(engine::testing::gl_window_3d()->shader_version_line());
    auto target = engine::RenderTarget::create(720, 1280);
    engine::testing::renderer_3d()->render_viewports(*tree.get_root());
    target->bind();
    canvas->set_clear_color(engine::Color(0, 0, 0, 1));
    canvas->render(*tree.get_root(), 720, 1280);
    return target->read_pixels();
  }
};

TEST(ClayViewGpu, AShaderThatDoesNotCompileLeavesTheViewUnusable) {
  if (!engine::testing::renderer_3d()) GTEST_SKIP() << "no GL context";
  LogCounter log;
  ClayShaderFolder shaders;
  std::ofstream(shaders.zudev() / "clay.glsl", std::ios::app) << "\nvoid broken( {\n";
  GpuStage stage;
  stage.view->setup(&stage.game);
  EXPECT_TRUE(stage.view->usable());  // the text is read; only the compiler can tell
  engine::start_flow(*stage.view, stage.view->warm_hidden());
  stage.frames(3);
  EXPECT_EQ(log.shader_errors(), 1);
  EXPECT_FALSE(stage.view->usable());
  EXPECT_FALSE(stage.view->pipelines_ready);
  EXPECT_FALSE(stage.view->preparing || stage.view->warming_hidden);
  EXPECT_FALSE(stage.view->is_visible());
}

TEST(ClayViewGpu, WarmsUpCleanly) {
  if (!engine::testing::renderer_3d()) GTEST_SKIP() << "no GL context";
  LogCounter log;
  GpuStage stage;
  stage.view->setup(&stage.game);
  engine::start_flow(*stage.view, stage.view->warm_hidden());
  stage.frames(3);
  EXPECT_TRUE(stage.view->pipelines_ready);
  EXPECT_EQ(log.all(), 0);
}

// The ground under the board is left out of the colour pass; the board must hide all of it.
// A box grown past the board's photo shows the ground's hole, so the cut is really made.
TEST(ClayViewGpu, TheGroundLeftOutUnderTheBoardIsNeverSeen) {
  if (!engine::testing::renderer_3d()) GTEST_SKIP() << "no GL context";
  GpuStage stage;
  stage.view->setup(&stage.game);
  force_clay_scene(*stage.view, 9, 8);
  auto* floor = dynamic_cast<engine::MeshNode3D*>(stage.view->world->find_child("Floor", false));
  ASSERT_NE(floor, nullptr);
  ASSERT_TRUE(floor->get_unseen_box().has_value());
  const engine::AABB box = *floor->get_unseen_box();
  const engine::Image cut = stage.picture();
  floor->set_unseen_box(std::nullopt);
  const engine::Image whole = stage.picture();
  EXPECT_TRUE(cut.pixels == whole.pixels);
  engine::AABB grown = box;
  grown.position.x -= 0.6f;
  grown.size.x += 1.2f;
  floor->set_unseen_box(grown);
  EXPECT_NE(stage.picture().pixels, whole.pixels);
}

class ClayViewGolden : public ::testing::TestWithParam<bool> {};

TEST_P(ClayViewGolden, MatchesTheScreenInTheDocs) {
  if (!engine::testing::renderer_3d()) GTEST_SKIP() << "no GL context";
  const bool outline = GetParam();
  LogCounter log;
  GpuStage stage;
  stage.view->setup(&stage.game);
  force_clay_scene(*stage.view, 9, 8);
  if (outline) stage.game_node->make_child<BoardOutline>();
  const engine::Image picture = stage.picture();
  EXPECT_EQ(log.all(), 0);  // every shader compiled, every prepared file loaded
  EXPECT_EQ(engine::testing::compare_with_screen_golden(outline ? "clay-view-board-outline" : "clay-view", picture), "");
}

INSTANTIATE_TEST_SUITE_P(Views, ClayViewGolden, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "UnderBoardOutline" : "Alone"; });

}  // namespace
}  // namespace themes::testing
