// The Porzellan blooms on the GPU (Mesa's software rasteriser): each flower's one quad draws what
// its five petals and heart drew as antialiased circles blended one over another, while flowers
// open, stand and fade, overlapping, on the game's scaled canvas off the pixel grid and across
// the clarity band.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/scene_tree.hpp"
#include "material_canvas.hpp"
#include "themes/art/porzellan/floral_blooms.hpp"
#include "themes/art/shared/background_fade.hpp"

namespace themes {
namespace {

// The flowers' poses as six filled circles each, under the shared fade.
class CircleBlooms : public engine::Node2D {
 public:
  explicit CircleBlooms(const FloralBloomFX& blooms) : blooms_(blooms) {
    set_material(background_fade_material());
  }

 protected:
  void _draw() override {
    for (const FloralBloomFX::Flower& flower : blooms_.flowers()) {
      if (flower.age < 0.0) continue;
      const FloralBloomFX::Pose pose = FloralBloomFX::pose(flower);
      const float r = pose.radius;
      for (int k = 0; k < 5; ++k) {
        const float angle = -engine::kPi * 0.5f + float(k) * 2.0f * engine::kPi / 5.0f;
        draw_circle(pose.centre + engine::Vector2(std::cos(angle), std::sin(angle)) * (0.6f * r),
                    0.5f * r, pose.petal, true, -1, true);
      }
      draw_circle(pose.centre, 0.19f * r,
                  FloralBloomFX::HEART.with_alpha(pose.petal.a * FloralBloomFX::HEART_SHARE), true,
                  -1, true);
    }
  }

 private:
  const FloralBloomFX& blooms_;
};

TEST(FloralBloomShader, EachFlowerDrawsWhatItsSixCirclesDrew) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  engine::SceneTree tree;
  tree.set_headless(true);
  // The game canvas' scale, off the pixel grid.
  auto* canvas = tree.get_root()->add_child(std::make_unique<engine::Node2D>());
  canvas->set_scale({1.04f, 1.04f});
  canvas->set_position({0.37f, 0.61f});
  auto* blooms = canvas->add_child(std::make_unique<FloralBloomFX>());
  auto* circles = canvas->add_child(std::make_unique<CircleBlooms>(*blooms));
  // A placement's flower overlapping a clear's ring of three, which open one after another.
  blooms->bloom({101.3f, 118.6f}, engine::Color::hex_rgb(0xFF168C), 0);
  blooms->bloom({140.0f, 100.0f}, engine::Color::hex_rgb(0x14BDE6), 2);
  // The clarity band across the lower flowers, on the shader's material and the shared fade.
  const engine::Vector2 band(0.45f, 0.62f);
  blooms->paint()->set_shader_parameter("clutter_fade", band);
  background_fade_material()->set_shader_parameter("clutter_fade", band);

  const engine::Color backdrop = engine::Color::hex_rgb(0xFFF5FA);
  const auto draw = [&](bool quads) {
    blooms->set_visible(quads);
    circles->set_visible(!quads);
    return plinvor_test::render_offscreen(*tree.get_root(), 260, 220, backdrop);
  };
  const engine::Image empty = engine::Image::filled(260, 220, 0xFFF5FAFFu);
  int frame = 0;
  // Opening, standing open, fading: a few frames of each.
  for (const int at : {2, 6, 12, 20, 30, 40}) {
    for (; frame < at; ++frame) tree.process_frame(1.0 / 60.0);
    ASSERT_FALSE(blooms->flowers().empty()) << "frame " << at;
    const engine::Image reference = draw(false);
    EXPECT_GT(plinvor_test::largest_difference(reference, empty), 20) << "frame " << at;
    // Blending once rather than six times rounds differently, by a step or two.
    EXPECT_LE(plinvor_test::largest_difference(draw(true), reference), 2) << "frame " << at;
  }
}

}  // namespace
}  // namespace themes
