// The tool's "--scene 3d" at the warm-up size and the nominal picture size, against the goldens
// in docs/screens. Regenerate with
//   SDL_VIDEODRIVER=offscreen PLINVOR_UPDATE_GOLDENS=1 build/<dir>/tests/engine/render3d/test_engine_render3d
// A golden matches when at most 0.1 % of pixels differ by more than 2/255 in any channel.

#include <gtest/gtest.h>

#include <string>

#include "engine/app/window.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render3d/demo_world_3d.hpp"
#include "render3d_test_support.hpp"

namespace engine::testing {
namespace {

class DemoGolden : public ::testing::TestWithParam<Vector2i> {};

TEST_P(DemoGolden, MatchesTheScreenInTheDocs) {
  GlRenderer3D* worlds = renderer_3d();
  if (!worlds) GTEST_SKIP() << "no GL context";
  static std::unique_ptr<CanvasRenderer> canvas =
      CanvasRenderer::create(gl_window_3d()->shader_version_line());
  ASSERT_TRUE(canvas);
  const Vector2i size = GetParam();
  Node root;
  auto* world = root.add_child(std::make_unique<DemoWorld3D>(size));
  auto target = RenderTarget::create(size.x, size.y);
  ASSERT_TRUE(target);
  worlds->render_viewports(root);
  EXPECT_GT(worlds->stats().bodies_drawn, 100);
  EXPECT_GE(world->viewport()->effective_samples(), 2);
  target->bind();
  canvas->set_clear_color(Color(0, 0, 0, 1));
  canvas->render(root, size.x, size.y);
  const Image picture = target->read_pixels();
  const std::string name = "scene-3d-" + std::to_string(size.x) + "x" + std::to_string(size.y);
  EXPECT_EQ(compare_with_screen_golden(name, picture), "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, DemoGolden, ::testing::Values(Vector2i{160, 280}, Vector2i{824, 1413}),
                         [](const auto& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace engine::testing
