// The clay view through Mesa's software rasteriser: a shader that does not compile leaves the
// view unusable after its warm-up frame, and the forced clay scene (one body of each form in
// the wells and eight stains, the look as a clay round shows it) against the goldens in
// docs/screens, alone and under the 2D board's cell outlines. Regenerate the goldens with
// docs/screens/clay-view.sh. A golden matches when at most 0.1 % of pixels differ by more than
// 2/255 in any channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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

engine::MeshNode3D* ground_body(ClayView& view, const char* name) {
  return dynamic_cast<engine::MeshNode3D*>(view.world->find_child(name, false));
}

// Pixels that differ by more than two levels in any channel.
int differing_pixels(const engine::Image& a, const engine::Image& b) {
  int count = 0;
  for (std::size_t i = 0; i + 3 < a.pixels.size() && i + 3 < b.pixels.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 4; ++c)
      worst = std::max(worst, std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])));
    if (worst > 2) ++count;
  }
  return count;
}

// Drawn with the bodies (where the ground layer cannot be kept), the ground under the board is
// left out of the colour pass; the board must hide all of it. A box grown past the board's
// photo shows the ground's hole, so the cut is really made.
TEST(ClayViewGpu, TheGroundLeftOutUnderTheBoardIsNeverSeen) {
  if (!engine::testing::renderer_3d()) GTEST_SKIP() << "no GL context";
  GpuStage stage;
  stage.view->setup(&stage.game);
  force_clay_scene(*stage.view, 9, 8);
  auto* floor = ground_body(*stage.view, "Floor");
  ASSERT_NE(floor, nullptr);
  floor->set_ground(false);
  ground_body(*stage.view, "Board")->set_ground(false);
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

// Floor and board are kept in the ground layer and each picture looks only their shadow up
// again: the picture drawing them with the bodies gives, within two levels on the steep walls'
// edges, before and after a body moved (its shadow moving over the kept ground with it).
TEST(ClayViewGpu, TheKeptGroundShowsTheShadowsOfNow) {
  if (!engine::testing::renderer_3d()) GTEST_SKIP() << "no GL context";
  GpuStage stage;
  stage.view->setup(&stage.game);
  force_clay_scene(*stage.view, 9, 8);
  engine::MeshNode3D* floor = ground_body(*stage.view, "Floor");
  engine::MeshNode3D* board = ground_body(*stage.view, "Board");
  ASSERT_TRUE(floor && board && floor->is_ground() && board->is_ground());
  auto* body = dynamic_cast<engine::MeshNode3D*>(stage.view->world->find_child("Tile_27", false));
  ASSERT_NE(body, nullptr);
  const std::size_t allowed = 720 * 1280 / 1000;
  // The layer is made once the ground has stood over two pictures (an unchanged world keeps
  // its picture: the body is nudged in the first).
  auto kept_picture = [&] {
    const engine::Vector3 at = body->get_position();
    body->set_position(at + engine::Vector3(0.01f, 0.0f, 0.0f));
    stage.picture();
    body->set_position(at);
    const engine::Image kept = stage.picture();
    EXPECT_EQ(engine::testing::renderer_3d()->stats().grounds_kept, 1);
    return kept;
  };
  for (const float shift : {0.0f, 1.3f}) {
    body->set_position(body->get_position() + engine::Vector3(shift, 0.0f, 0.0f));
    const engine::Image kept = kept_picture();
    floor->set_ground(false);
    board->set_ground(false);
    const engine::Image whole = stage.picture();
    EXPECT_EQ(engine::testing::renderer_3d()->stats().grounds_kept, 0);
    floor->set_ground(true);
    board->set_ground(true);
    ASSERT_EQ(kept.pixels.size(), whole.pixels.size());
    EXPECT_LE(static_cast<std::size_t>(differing_pixels(kept, whole)), allowed)
        << "shift " << shift;
  }
  // Once more kept, after the whole picture: the moved shadow is looked up, not remembered.
  const engine::Image again = kept_picture();
  floor->set_ground(false);
  board->set_ground(false);
  EXPECT_LE(static_cast<std::size_t>(differing_pixels(again, stage.picture())), allowed);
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
