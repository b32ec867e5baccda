// The satin, glaze and blossom shaders on Mesa's software rasteriser: each compiles, the two
// letter shaders ink a word where it stands and nowhere else, and a blossom fills the middle of
// its square in the draw colour and leaves the corners clear.
#include <gtest/gtest.h>

#include "engine/core/scene_tree.hpp"
#include "feedback/line_clears/lettering/caption.hpp"
#include "feedback/line_clears/porcelain/ceramic_clears.hpp"
#include "feedback/line_clears/porcelain/porcelain_clears.hpp"
#include "material_canvas.hpp"

namespace line_clears {
namespace {

constexpr int kW = 800, kH = 200;

std::pair<int, int> inked(const engine::Image& image) {
  int left = 0, right = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const Color c = plinvor_test::pixel_at(image, x, y);
      if (std::abs(c.r - 1.0f) + std::abs(c.g - 1.0f) + std::abs(c.b - 1.0f) > 0.1f)
        (x < image.width / 2 ? left : right)++;
    }
  return {left, right};
}

TEST(PorcelainShaders, SatinAndGlazeLettersInkOnlyWhereTheWordIs) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  const struct {
    PaintKind kind;
    std::shared_ptr<engine::Shader> shader;
  } cases[] = {{PaintKind::Satin, satin_lettering_shader()},
               {PaintKind::Glaze, glaze_lettering_shader()}};
  for (const auto& c : cases) {
    ASSERT_TRUE(c.shader->is_valid());
    engine::Node2D root;
    auto* caption = root.make_child<Caption>();
    caption->set_caption("Bob", 1.0f, 472.0f);
    caption->set_paint(c.kind, c.shader);
    caption->set_colors(Color::hex_rgb(0xFFF7EE), Color::hex_rgb(0xE8A0BC),
                        Color::hex_rgb(0xCA4475), Color::hex_rgb(0x552030),
                        Color::hex_rgb(0x54425D));
    caption->set_position({kW / 4.0f, kH / 2.0f});
    caption->pose(1.0f, 0.0f, kH / 2.0f, false, true);
    const auto [left, right] = inked(plinvor_test::render_offscreen(root, kW, kH, Color(1, 1, 1, 1)));
    EXPECT_GT(left, 2000) << int(c.kind);
    EXPECT_EQ(right, 0) << int(c.kind);
  }
}

TEST(PorcelainShaders, ABlossomFillsItsSquaresMiddleInTheDrawColourAndLeavesTheCornersClear) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  ASSERT_TRUE(blossom_shader()->is_valid());
  engine::SceneTree tree;
  auto* flowers = tree.get_root()->make_child<CeramicFlowers>();
  flowers->blooms.push_back({{50.0f, 50.0f}, 0.0f, 90.0f, Color::hex_rgb(0x709CD4), {1.0f, 1.0f}});
  flowers->queue_redraw();
  const engine::Image image = plinvor_test::render_offscreen(*tree.get_root(), 100, 100, Color(0, 0, 0, 1));
  // Halfway out along each of the five petals (the first lies along +x) the blossom is blue.
  int lit = 0;
  for (int k = 0; k < 5; ++k) {
    const float a = engine::kTau * float(k) / 5.0f;
    const Color c = plinvor_test::pixel_at(image, 50 + int(std::cos(a) * 25.0f), 50 + int(std::sin(a) * 25.0f));
    lit += c.b > 0.45f && c.b > c.r;
  }
  EXPECT_EQ(lit, 5);
  for (const auto& [x, y] : {std::pair{7, 7}, {92, 7}, {7, 92}, {92, 92}})
    EXPECT_LT(plinvor_test::pixel_at(image, x, y).b, 0.05f) << x << " " << y;
}

}  // namespace
}  // namespace line_clears
