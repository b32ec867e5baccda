// An offscreen canvas asked to draw over its last picture keeps that picture wherever its
// content does not paint now; a plain request clears it first.

#include <gtest/gtest.h>

#include "engine/render/offscreen_canvas.hpp"
#include "shader_test_support.hpp"

namespace engine::testing {
namespace {

TEST(OffscreenCanvasOnGpu, DrawsOverItsLastPictureOnlyWhenAskedTo) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  const Color blue(0.2f, 0.3f, 0.9f, 1), orange(1, 0.5f, 0, 1), black(0, 0, 0, 1);
  Node2D root;
  auto* canvas = root.make_child<OffscreenCanvas>();
  canvas->set_size(16, 12);
  canvas->set_update_mode(OffscreenUpdate::OnDemand);
  Node2D* whole = add_rect(*canvas, {0, 0}, {16, 12}, blue);
  auto* viewer = root.make_child<Node2D>();
  viewer->set_texture_filter(TextureFilter::Nearest);
  viewer->set_draw_delegate(
      [canvas](CanvasItem& c) { c.draw_texture_rect(canvas->texture(), Rect2(0, 0, 16, 12)); });
  const auto expected = [&](bool with_blue) {
    Node2D direct;
    if (with_blue) add_rect(direct, {0, 0}, {16, 12}, blue);
    add_rect(direct, {4, 3}, {5, 4}, orange);
    return render_with(direct, 16, 12, black).pixels;
  };
  // Even asked to draw over, the first picture starts from a cleared canvas.
  canvas->request_update_over();
  render_with(root, 16, 12, black);

  whole->hide();
  add_rect(*canvas, {4, 3}, {5, 4}, orange);
  canvas->request_update_over();
  EXPECT_EQ(render_with(root, 16, 12, black).pixels, expected(true));
  canvas->request_update();
  EXPECT_EQ(render_with(root, 16, 12, black).pixels, expected(false));
}

}  // namespace
}  // namespace engine::testing
