// The tool's "--scene 3d" at the warm-up size and the nominal picture size, against the goldens
// in docs/screens. Regenerate with
//   SDL_VIDEODRIVER=offscreen PLINVOR_UPDATE_GOLDENS=1 build/<dir>/tests/engine/render3d/test_engine_render3d
// A golden matches when at most 0.1 % of pixels differ by more than 2/255 in any channel.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/app/window.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render3d/demo_world_3d.hpp"
#include "render3d_test_support.hpp"

namespace engine::testing {
namespace {

std::string compare_with_golden(const std::string& name, const Image& actual) {
  const std::string path = std::string(PLINVOR_SOURCE_DIR) + "/docs/screens/" + name + ".png";
  if (const char* update = std::getenv("PLINVOR_UPDATE_GOLDENS"); update && std::string(update) == "1")
    return write_png_file(path, actual) ? "" : "could not write " + path;
  const auto bytes = read_file_bytes(path);
  const auto expected = bytes ? decode_png(*bytes) : std::nullopt;
  if (!expected) return "missing golden " + path;
  if (expected->width != actual.width || expected->height != actual.height) return "size differs";
  std::size_t differing = 0;
  for (std::size_t i = 0; i < actual.pixels.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 4; ++c)
      worst = std::max(worst, std::abs(int(actual.pixels[i + c]) - int(expected->pixels[i + c])));
    if (worst > 2) ++differing;
  }
  if (differing > actual.pixels.size() / 4 / 1000) {
    write_png_file(name + ".actual.png", actual);
    return std::to_string(differing) + " pixels differ";
  }
  return "";
}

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
  EXPECT_EQ(world->viewport()->effective_samples(), 2);
  target->bind();
  canvas->set_clear_color(Color(0, 0, 0, 1));
  canvas->render(root, size.x, size.y);
  const Image picture = target->read_pixels();
  const std::string name = "scene-3d-" + std::to_string(size.x) + "x" + std::to_string(size.y);
  EXPECT_EQ(compare_with_golden(name, picture), "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, DemoGolden, ::testing::Values(Vector2i{160, 280}, Vector2i{824, 1413}),
                         [](const auto& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace engine::testing
