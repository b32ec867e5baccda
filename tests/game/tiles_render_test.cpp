// Draws real tiles offscreen and reads pixels back: the sub-parts must land where the shading
// says (facets outside, face inside, joins bridging the gap). Skips without a GL context.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/window.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/image.hpp"
#include "game/tiles/board_tile.hpp"

#if defined(__SANITIZE_THREAD__)
#define TILES_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TILES_UNDER_TSAN 1
#endif
#endif

namespace game {
namespace {

using engine::Color;

const Color ORANGE = Color::hex_rgb(0xE08030);
const Color BACKDROP{0, 0, 0, 1};

Color pixel(const engine::Image& image, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
  return Color::from_rgba8(image.pixels[i], image.pixels[i + 1], image.pixels[i + 2],
                           image.pixels[i + 3]);
}

void expect_near(Color actual, Color expected, float tolerance = 0.025f) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
}

TEST(TileRender, SubPartsLandWhereTheShadingSays) {
#ifdef TILES_UNDER_TSAN
  // The software GL driver's own threads are not instrumented.
  GTEST_SKIP() << "no GL under ThreadSanitizer";
#endif
  std::string error;
  auto window = engine::create_offscreen_gl_context({64, 64}, &error);
  if (!window) GTEST_SKIP() << "no GL context: " << error;
  window->make_current();
  auto renderer = engine::CanvasRenderer::create(window->shader_version_line());
  auto target = engine::RenderTarget::create(160, 80);
  ASSERT_TRUE(renderer && target);

  TileLook look;
  look.look_id = 2;
  engine::SceneTree tree;
  tree.set_viewport_size({160, 80});
  auto* root = tree.get_root()->add_child(std::make_unique<engine::Control>("Root"));
  // Two solid tiles joined left to right, then an empty one.
  auto* left = root->add_child(make_square(ORANGE, true, look));
  left->set_position({0, 4});
  set_square_geometry(*left, true, NEIGHBOR_RIGHT, look);
  auto* right = root->add_child(make_square(ORANGE, true, look));
  right->set_position({74, 4});
  set_square_geometry(*right, true, NEIGHBOR_LEFT, look);
  tree.process_frame(0.0);

  target->bind();
  renderer->set_clear_color(BACKDROP);
  renderer->render(*tree.get_root(), 160, 80);
  const engine::Image image = target->read_pixels();
  ASSERT_EQ(image.width, 160);

  expect_near(pixel(image, 36, 6), ORANGE.lightened(0.31f));  // top facet
  expect_near(pixel(image, 36, 73), ORANGE.darkened(0.28f));  // bottom facet
  expect_near(pixel(image, 2, 40), ORANGE.lightened(0.13f));  // left facet
  // The face: tinted gradient, white at the top to 0.92 grey at the bottom.
  const Color face = ORANGE.lightened(0.085f);
  expect_near(pixel(image, 36, 14), face, 0.04f);
  expect_near(pixel(image, 36, 66), face * Color(0.92f, 0.92f, 0.92f, 1), 0.04f);
  // The join fills the grid gap between the two tiles.
  EXPECT_GT(pixel(image, 72, 40).r, 0.3f);
  EXPECT_GT(pixel(image, 73, 40).r, 0.3f);
  // Outside the tiles the backdrop shows.
  expect_near(pixel(image, 155, 40), BACKDROP);
}

}  // namespace
}  // namespace game
