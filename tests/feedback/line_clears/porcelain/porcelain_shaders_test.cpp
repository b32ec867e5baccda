// The satin, glaze, blossom and painted-flower shaders on Mesa's software rasteriser: each
// compiles, the two letter shaders ink a word where it stands and nowhere else, a blossom fills
// the middle of its square in the draw colour and leaves the corners clear, and the painted
// layer's quads draw what the Porzellan flowers' petals, dots, hearts and highlights drew as
// antialiased shapes.
#include <gtest/gtest.h>

#include "engine/core/scene_tree.hpp"
#include "feedback/line_clears/lettering/caption.hpp"
#include "feedback/line_clears/porcelain/ceramic_clears.hpp"
#include "feedback/line_clears/porcelain/porcelain_clears.hpp"
#include "feedback/line_clears/porcelain/porcelain_tables.hpp"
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

// The painted flowers as the shapes they stand for: per petal its outline and its ivory dot in
// the petal's frame, then the heart and its highlight.
class ShapedFlowers : public engine::Node2D {
 public:
  explicit ShapedFlowers(const PaintedFlowers& layer) : layer_(layer) {}

 protected:
  void _draw() override {
    for (const auto& [index, pose] : layer_.flowers()) {
      for (int j = 0; j < 5; ++j) {
        draw_set_transform(pose.offset, pose.spin + float(j) * engine::kTau / 5.0f,
                           porcelain::petal_scale(j, index, pose.scale, pose.opening));
        draw_colored_polygon(
            porcelain::PETAL_OUTLINE,
            pose.pigment.lightened(porcelain::petal_light(j, index)).with_alpha(pose.alpha));
        draw_circle({0.0f, -13.0f}, 3.7f, porcelain::IVORY.with_alpha(pose.alpha * 0.63f), true,
                    -1, true);
      }
      draw_set_transform({0.0f, 0.0f});
      draw_circle(pose.offset, 4.8f * pose.scale, porcelain::HEART.with_alpha(pose.alpha), true,
                  -1, true);
      draw_circle(pose.offset - Vector2(1.7f, 1.05f) * pose.scale, 2.0f * pose.scale,
                  porcelain::IVORY.with_alpha(pose.alpha * 0.83f), true, -1, true);
    }
  }

 private:
  const PaintedFlowers& layer_;
};

TEST(PorcelainShaders, ThePaintedLayersQuadsDrawWhatTheFlowersShapesDrew) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  engine::SceneTree tree;
  tree.set_headless(true);
  // The game canvas' scale, off the pixel grid.
  auto* canvas = tree.get_root()->make_child<engine::Node2D>();
  canvas->set_scale({1.04f, 1.04f});
  canvas->set_position({0.37f, 0.61f});
  auto* layer = canvas->make_child<PaintedFlowers>();
  auto* shapes = canvas->make_child<ShapedFlowers>(*layer);
  // Opening small, half open and turned, full and fading, a small second flower over a first.
  const auto pose = [](Vector2 at, float alpha, float scale, float opening, float spin, Color c) {
    porcelain::FlowerPose p;
    p.shown = true;
    p.offset = at;
    p.alpha = alpha;
    p.scale = scale;
    p.opening = opening;
    p.spin = spin;
    p.pigment = c;
    return p;
  };
  const Color pink = Color::hex_rgb(0xCA4475), lilac = Color::hex_rgb(0xB784C8);
  layer->show_flowers({{0, pose({40.3f, 45.8f}, 0.35f, 0.31f, 0.05f, 0.2f, pink)},
                       {1, pose({115.6f, 50.2f}, 0.8f, 0.62f, 0.5f, 1.9f, lilac)},
                       {2, pose({200.0f, 60.4f}, 1.0f, 1.21f, 1.0f, -0.7f, pink)},
                       {3, pose({290.1f, 55.5f}, 0.45f, 0.9f, 1.0f, 4.0f, lilac)},
                       {4, pose({300.7f, 70.9f}, 0.9f, 0.55f, 0.8f, 2.6f, pink)}});
  const Color paper = Color::hex_rgb(0xFFF5FA);
  layer->hide();
  const engine::Image reference = plinvor_test::render_offscreen(*tree.get_root(), 360, 120, paper);
  layer->show();
  shapes->hide();
  const engine::Image quads = plinvor_test::render_offscreen(*tree.get_root(), 360, 120, paper);
  const engine::Image empty = engine::Image::filled(360, 120, 0xFFF5FAFFu);
  EXPECT_GT(plinvor_test::largest_difference(reference, empty), 60);
  // Blending once rather than twice rounds differently, by a step or two.
  EXPECT_LE(plinvor_test::largest_difference(quads, reference), 2);
}

}  // namespace
}  // namespace line_clears
