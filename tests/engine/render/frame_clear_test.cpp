// A frame's clear leaves out what nothing can show: the colour under a whole screen of opaque
// paint drawn before anything reads the picture, the stencil in a frame that opens no stencil
// clip. What an earlier frame left behind must never show through.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/app/gl_functions.hpp"
#include "engine/app/screenshot.hpp"
#include "engine/render/canvas_batcher.hpp"
#include "engine/render/canvas_group.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/canvas_occlusion.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/image.hpp"
#include "golden_support.hpp"

namespace engine {
namespace {

using testing::Sketch;

constexpr int kSide = 200;
const Color kClear(1, 1, 1, 1), kRed(1, 0, 0, 1), kBlue(0, 0, 1, 1);

DrawCommand rect(const Rect2& r, Color c) {
  RoundedRectCommand body;
  body.rect = r;
  body.color = c;
  return {Transform2D(), body};
}

// A cover past every edge, as the layer rule wants of a whole screen of paint.
const Rect2 kWholeScreen(-1, -1, kSide + 2, kSide + 2);

TEST(FrameClear, OnlyAWholeScreenOfOpaquePaintBeforeAnyReadHidesTheClear) {
  struct Case {
    std::string what;
    std::function<void(CanvasBatcher&)> frame;
    bool hides;
  };
  auto cover = [](CanvasBatcher& b) { b.add_command(rect(kWholeScreen, kRed), {}); };
  const Case cases[] = {
      {"nothing drawn", [](CanvasBatcher&) {}, false},
      {"an opaque cover first", cover, true},
      {"an opaque cover over earlier drawing",
       [&](CanvasBatcher& b) {
         b.add_command(rect({10, 10, 20, 20}, kBlue), {});
         cover(b);
       },
       true},
      {"a translucent cover",
       [](CanvasBatcher& b) { b.add_command(rect(kWholeScreen, {1, 0, 0, 0.5f}), {}); }, false},
      {"a cover short of one edge",
       [](CanvasBatcher& b) { b.add_command(rect({-1, -1, kSide + 2, kSide}, kRed), {}); }, false},
      {"a cover after a screen copy, which reads the clear",
       [&](CanvasBatcher& b) {
         b.add_screen_copy({}, false);
         cover(b);
       },
       false},
      {"a cover inside a group",
       [&](CanvasBatcher& b) {
         b.begin_group();
         cover(b);
         b.end_group({1, 1, 1, 1});
       },
       false},
      {"a cover inside a stencil clip",
       [&](CanvasBatcher& b) {
         b.push_clip({0, 0, 50, 50}, {}, Transform2D(), false);
         cover(b);
         b.pop_clip();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CanvasBatcher b;
    c.frame(b);
    EXPECT_EQ(hides_the_clear(b, kSide, kSide), c.hides);
  }
}

class FrameClearOnGpu : public ::testing::Test {
 protected:
  void SetUp() override {
    Window* window = testing::shared_gl_window();
    if (!window) GTEST_SKIP() << "no GL context (SDL_VIDEODRIVER=offscreen?)";
    renderer = CanvasRenderer::create(window->shader_version_line());
    target = RenderTarget::create(kSide, kSide);
    ASSERT_TRUE(renderer && target);
    renderer->set_clear_color(kClear);
  }
  Image frame(Node& root) {
    target->bind();
    renderer->render(root, kSide, kSide);
    return target->read_pixels();
  }
  // Red everywhere and a stencil of 2 over the left half, as a frame that ended inside two
  // clips would leave them.
  void leave_litter() {
    CanvasBatcher b;
    b.add_command(rect(kWholeScreen, kRed), {});
    for (int i = 0; i < 2; ++i)
      b.push_clip({0, 0, kSide / 2.0f, float(kSide)}, {}, Transform2D(), false);
    target->bind();
    renderer->clear(kSide, kSide);
    renderer->draw(b, kSide, kSide);
  }
  static Color at(const Image& image, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return Color(image.pixels[i] / 255.0f, image.pixels[i + 1] / 255.0f,
                 image.pixels[i + 2] / 255.0f, image.pixels[i + 3] / 255.0f);
  }
  std::unique_ptr<CanvasRenderer> renderer;
  std::unique_ptr<RenderTarget> target;
};

TEST_F(FrameClearOnGpu, WhatAnEarlierFrameLeftNeverShows) {
  Node2D root;
  auto* painted = root.add_child(std::make_unique<Sketch>(
      [](Sketch& p) { p.draw_rect(kWholeScreen, kBlue); }));
  {
    SCOPED_TRACE("a whole screen of blue paints over the litter without a clear");
    leave_litter();
    const Image image = frame(root);
    EXPECT_EQ(at(image, 150, 50), kBlue);
    EXPECT_EQ(at(image, 50, 150), kBlue);
  }
  {
    SCOPED_TRACE("a half screen of blue: the rest is cleared, and no stencil test runs");
    painted->set_paint([](Sketch& p) { p.draw_rect({0, 0, kSide / 2.0f, kSide}, kBlue); });
    leave_litter();
    const Image image = frame(root);
    EXPECT_EQ(at(image, 150, 50), kClear);
    EXPECT_EQ(at(image, 50, 150), kBlue);
  }
  {
    SCOPED_TRACE("a stencil clip over the top half finds a clean stencil");
    // A group inside the clip keeps it a stencil clip (a geometric cut cannot reach into it).
    painted->set_paint([](Sketch&) {});
    painted->set_clip_children(ClipChildren::Rect);
    painted->set_clip_rect({0, 0, float(kSide), kSide / 2.0f});
    auto* group = painted->add_child(std::make_unique<CanvasGroup>());
    group->add_child(std::make_unique<Sketch>(
        [](Sketch& p) { p.draw_rect(kWholeScreen, kBlue); }));
    leave_litter();
    const Image image = frame(root);
    EXPECT_EQ(at(image, 50, 50), kBlue) << "the litter's stencil held the clip back";
    EXPECT_EQ(at(image, 150, 50), kBlue);
    EXPECT_EQ(at(image, 50, 150), kClear);
    EXPECT_EQ(at(image, 150, 150), kClear);
  }
}

// Blue under a stencil clip over the top half of a `side` square (a group inside the clip keeps
// it a stencil clip), drawn onto the bound framebuffer's screen, which has no stencil, and read.
RgbaImage clipped_on_the_screen(CanvasRenderer& renderer, int side) {
  Node2D root;
  auto* clip = root.add_child(std::make_unique<Sketch>([](Sketch&) {}));
  clip->set_clip_children(ClipChildren::Rect);
  clip->set_clip_rect({0, 0, float(side), side / 2.0f});
  auto* group = clip->add_child(std::make_unique<CanvasGroup>());
  group->add_child(std::make_unique<Sketch>(
      [side](Sketch& p) { p.draw_rect({-1, -1, side + 2.0f, side + 2.0f}, kBlue); }));
  renderer.set_clear_color(kClear);
  gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
  renderer.render(root, side, side);
  RgbaImage screen;
  read_framebuffer({side, side}, screen);
  return screen;
}

TEST_F(FrameClearOnGpu, AStencilClipOnAScreenWithoutAStencilIsDrawnAsOnOneWithIt) {
  // The test window's screen is as small as it was opened, and has no stencil.
  constexpr int kScreen = 64;
  const RgbaImage screen = clipped_on_the_screen(*renderer, kScreen);
  ASSERT_EQ(screen.size, Vector2i(kScreen, kScreen));
  EXPECT_EQ(screen.pixel(kScreen / 2, kScreen / 4), 0x0000FFFFu);
  EXPECT_EQ(screen.pixel(kScreen / 2, kScreen * 3 / 4), 0xFFFFFFFFu);
}

TEST(FrameClearOnDesktopGl, AStencilClipOnAScreenWithoutAStencilIsDrawnToo) {
  // The desktop core context is the fallback where no ES 3.0 one opens.
  std::string error;
  auto context = create_offscreen_gl_context({64, 64}, &error, false);
  if (!context) GTEST_SKIP() << "no desktop GL context: " << error;
  auto renderer = CanvasRenderer::create(context->shader_version_line());
  ASSERT_TRUE(renderer);
  const RgbaImage screen = clipped_on_the_screen(*renderer, 64);
  EXPECT_EQ(gl_take_error(), GLenum(GL_NO_ERROR));
  ASSERT_EQ(screen.size, Vector2i(64, 64));
  EXPECT_EQ(screen.pixel(32, 16), 0x0000FFFFu);
  EXPECT_EQ(screen.pixel(32, 48), 0xFFFFFFFFu);
  renderer.reset();
  context.reset();
}

}  // namespace
}  // namespace engine
