// While draw timing is on, every kind of draw reports, with its time, the triangles it submitted
// and the samples it shaded: a count that cannot be had leaves the figure unknown, never wrong.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/window.hpp"
#include "engine/render/canvas_batcher.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/draw_timing.hpp"
#include "engine/render/image.hpp"
#include "engine/render/texture.hpp"
#include "golden_support.hpp"

namespace engine {
namespace {

TEST(DrawTiming, ADrawKindAddsUpItsDrawsAndAnUncountedOneLeavesItsSumUnknown) {
  struct Case {
    std::string what;
    std::vector<DrawCounts> draws;
    DrawCounts sum;
  };
  const Case cases[] = {
      {"one draw", {{6, 1200}}, {6, 1200}},
      {"draws add up", {{6, 1200}, {2, 50}, {0, 0}}, {8, 1250}},
      {"no samples counted", {{6, -1}, {2, -1}}, {8, -1}},
      {"one draw uncounted among counted ones", {{6, 1200}, {2, -1}, {1, 30}}, {9, -1}},
  };
  set_draw_timing(true);
  take_draw_times();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double ms = 3;
    for (const DrawCounts& d : c.draws) add_draw_time("kind", ms--, d);
    const std::vector<DrawTime> times = take_draw_times();
    ASSERT_EQ(times.size(), 1u);
    EXPECT_EQ(times[0].draws, int(c.draws.size()));
    EXPECT_EQ(times[0].fastest, ms + 1);
    EXPECT_EQ(times[0].counts.triangles, c.sum.triangles);
    EXPECT_EQ(times[0].counts.samples, c.sum.samples);
  }
  set_draw_timing(false);
}

constexpr int kSide = 64;

// A 40 x 30 pixel rectangle, pixel-aligned, as three strips of two triangles.
CanvasBatcher three_strips() {
  MeshCommand mesh;
  // Its own texture: the shared white one holds a name of the context that made it.
  mesh.texture = Texture::from_image(Image::filled(1, 1, 0xFFFFFFFFu));
  for (const float x : {10.0f, 23.0f, 37.0f, 50.0f}) {
    mesh.points.insert(mesh.points.end(), {{x, 10}, {x, 40}});
    mesh.uvs.insert(mesh.uvs.end(), {{0, 0}, {0, 1}});
    mesh.colors.insert(mesh.colors.end(), {Color(1, 0, 0, 1), Color(1, 0, 0, 1)});
  }
  for (int s = 0; s < 3; ++s) {
    const int a = 2 * s;
    mesh.indices.insert(mesh.indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
  }
  CanvasBatcher b;
  b.add_command({Transform2D(), mesh}, {});
  return b;
}

// The one kind of draw the strips make, timed.
std::vector<DrawTime> timed_strips(const std::string& version_line) {
  auto renderer = CanvasRenderer::create(version_line);
  auto target = RenderTarget::create(kSide, kSide);
  if (!renderer || !target) return {};
  const CanvasBatcher b = three_strips();
  target->bind();
  renderer->clear(kSide, kSide);
  set_draw_timing(true);
  take_draw_times();
  renderer->draw(b, kSide, kSide);
  set_draw_timing(false);
  return take_draw_times();
}

TEST(DrawTimingOnGpu, ADrawReportsItsTrianglesAndItsPixelsWhereTheContextCountsThem) {
  Window* shared = testing::shared_gl_window();
  if (!shared) GTEST_SKIP() << "no GL context (SDL_VIDEODRIVER=offscreen?)";
  // The desktop core context counts samples; ES 3.0 only tells whether any passed.
  std::string error;
  auto desktop = create_offscreen_gl_context({kSide, kSide}, &error, false);
  for (Window* window : {shared, desktop.get()}) {
    if (!window) continue;
    SCOPED_TRACE(window->gl_version());
    window->make_current();
    const std::vector<DrawTime> times = timed_strips(window->shader_version_line());
    ASSERT_EQ(times.size(), 1u);
    EXPECT_EQ(times[0].draws, 1);
    EXPECT_EQ(times[0].counts.triangles, 6);
    EXPECT_EQ(times[0].counts.samples, window->is_gles() ? -1 : 40 * 30);
  }
  const bool samples_tried = desktop || !shared->is_gles();
  desktop.reset();
  shared->make_current();
  if (!samples_tried) GTEST_SKIP() << "no desktop GL context to count samples: " << error;
}

}  // namespace
}  // namespace engine
