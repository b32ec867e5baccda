// The lettering, effect and pulse shaders on Mesa's software rasteriser: each compiles, and a caption
// drawn with it puts ink on the screen where its letters are and nowhere else.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/app/window.hpp"
#include "engine/core/log.hpp"
#include "log_counter.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "feedback/line_clears/lettering/caption.hpp"
#include "feedback/line_clears/lettering/lettering_shaders.hpp"
#include "feedback/line_clears/opal/opal_clears.hpp"
#include "feedback/line_clears/pulse/clear_pulse.hpp"

namespace line_clears {
namespace {

// Both tests draw a small scene onto white in one shared offscreen context and count the coloured
// pixels in each half of the picture. The scenes sit at a quarter of the width, x = 200, so their
// ink belongs left of x = 400; for the letters, ink on the right means that a shader painted
// outside the word. Where no renderer or target could be made, the tests skip.
constexpr int kW = 800, kH = 200;


// Members are built in this order and destroyed in reverse: the renderer needs the window's shader
// version line, and the renderer and target go while the window still exists.
struct Gpu {
  std::unique_ptr<engine::Window> window = engine::create_offscreen_gl_context({64, 64});
  std::unique_ptr<engine::CanvasRenderer> renderer =
      window ? engine::CanvasRenderer::create(window->shader_version_line()) : nullptr;
  std::unique_ptr<engine::RenderTarget> target = engine::RenderTarget::create(kW, kH);
};

// Built at the first call and kept until the process ends, so the tests reuse one context.
Gpu& gpu() {
  static Gpu g;
  return g;
}

// Pixels whose colour differs from the clear colour, in the left and right halves.
std::pair<int, int> inked(const engine::Image& image) {
  int left = 0, right = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p =
          &image.pixels[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4];
      // Alpha is ignored and the three channel differences are added: (250, 245, 245) gives 25 and
      // counts, (247, 247, 247) gives 24 and does not.
      if (std::abs(p[0] - 255) + std::abs(p[1] - 255) + std::abs(p[2] - 255) > 24)
        (x < image.width / 2 ? left : right)++;
    }
  return {left, right};
}

TEST(LetteringShaders, EveryLetterShaderCompilesAndInksOnlyWhereTheWordIs) {
  Gpu& g = gpu();
  if (!g.renderer || !g.target) GTEST_SKIP() << "no GL context";
  const struct {
    PaintKind kind;
    std::shared_ptr<engine::Shader> shader;
    bool single;
  } cases[] = {{PaintKind::Lettering, lettering_shader(), false},
               {PaintKind::SingleLine, single_clear_shader(), true},
               {PaintKind::Faceted, faceted_lettering_shader(), false},
               {PaintKind::Opal, opal_lettering_shader(), false}};
  for (const auto& c : cases) {
    ASSERT_TRUE(c.shader->is_valid());
    // A fresh counter for each shader, so a logged failure is charged to the kind printed with it.
    plinvor::test::LogCounter errors;
    engine::Node2D root;
    auto* caption = root.make_child<Caption>();
    caption->set_caption("Bob", 1.0f, 472.0f, c.single);
    caption->set_paint(c.kind, c.shader);
    caption->set_position({kW / 4.0f, kH / 2.0f});
    caption->pose(1.0f, 0.0f, kH / 2.0f, false, true);
    g.target->bind();
    g.renderer->set_clear_color(Color(1, 1, 1, 1));
    g.renderer->render(root, kW, kH);
    const auto [left, right] = inked(g.target->read_pixels());
    EXPECT_EQ(errors.failures(), 0) << int(c.kind);
    EXPECT_GT(left, 2000) << int(c.kind);  // three letters about 80 units tall
    EXPECT_EQ(right, 0) << int(c.kind);
  }
}

TEST(LetteringShaders, ThePulseShaderCompilesAndDrawsItsRing) {
  Gpu& g = gpu();
  if (!g.renderer || !g.target) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  engine::SceneTree tree;
  auto* pulse = tree.get_root()->make_child<ClearPulse>();
  ASSERT_TRUE(pulse->paint().get_shader()->is_valid());
  for (int kind = 0; kind <= 5; ++kind) {
    pulse->play({kW / 4.0f, kH / 2.0f}, 3, Color::hex_rgb(0xE04080), Color::hex_rgb(0xFFE0A0),
                kind);
    // The picture is taken 0.2 s into the pulse. The same node is replayed for each kind, with no
    // stop in between.
    for (int i = 0; i < 12; ++i) tree.process_frame(1.0 / 60.0);
    g.target->bind();
    g.renderer->set_clear_color(Color(1, 1, 1, 1));
    g.renderer->render(*tree.get_root(), kW, kH);
    EXPECT_GT(inked(g.target->read_pixels()).first, 200) << kind;
  }
  EXPECT_EQ(errors.failures(), 0);
}

}  // namespace
}  // namespace line_clears
