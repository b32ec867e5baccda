// The celebration's side veil and count shade on Mesa's software rasteriser against their
// formulas: the veil strongest at the screen's side edges and clear from its width inwards, the
// shade strongest in the middle of its rectangle. Each rectangle is laid over opaque black in
// white, so a pixel's brightness is the drawn alpha.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/shader.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "feedback/effect_math.hpp"
#include "feedback/line_clears/major_clear_feedback.hpp"
#include "feedback/line_clears/side_veil.hpp"
#include "material_canvas.hpp"

namespace line_clears {
namespace {

constexpr int kW = 200, kH = 100;
constexpr float kTolerance = 3.0f / 255.0f;

std::shared_ptr<engine::ShaderMaterial> material(const char* path) {
  auto paint = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(path));
  paint->set_unshaded(true);
  return paint;
}

// UV.x, how far in from its side as a share of its width, brings the rise; the tint's alpha
// the strength.
TEST(CelebrationShaders, TheVeilRisesTowardItsSideAndIsClearFromItsWidthOn) {
  plinvor_test::MaterialCanvas canvas(kW, kH);
  if (!canvas.ok()) GTEST_SKIP() << "no GL context";
  auto veil = material(SIDE_VEIL_SHADER);
  veil->set_shader_parameter("tint", engine::Color(1, 1, 1, 0.8f));
  const engine::Image image = canvas.draw(veil);
  for (const int x : {0, 10, 19, 30, 60, 100, 170, 199}) {
    const float t = (float(x) + 0.5f) / float(kW);
    const float expected = std::pow(1.0f - feedback::smoothstep(0.0f, 1.0f, t), 1.28f) * 0.8f;
    EXPECT_NEAR(plinvor_test::pixel_at(image, x, kH / 2).r, expected, kTolerance) << x;
  }
}

// The veil as one rectangle over the whole screen, reckoning from each pixel's place how far in
// from the nearer side it lies.
constexpr const char* kWholeScreenVeil = R"(
uniform vec4 tint = vec4(1.0, 1.0, 1.0, 1.0);
uniform float strength = 0.0;
uniform float width = 0.19;
uniform vec2 size = vec2(720.0, 1280.0);

void fragment() {
  float u = clamp(LOCAL_POSITION.x / max(size.x, 1.0), 0.0, 1.0);
  float t = min(u, 1.0 - u) / max(width, 0.0001);
  float s = 1.0 - smoothstep(0.0, 1.0, t);
  float a = t < 1.0 ? pow(s, 1.28) * strength : 0.0;
  COLOR = vec4(tint.rgb, tint.a * a);
}
)";

// Its strips end where it would move no pixel and bring each pixel's place: the node's two
// strips give the pixels of the veil over the whole screen, strong or faint, wide or narrow.
TEST(CelebrationShaders, TheVeilsStripsHoldAllItShows) {
  if (plinvor_test::shared_canvas_renderer() == nullptr) GTEST_SKIP() << "no GL context";
  constexpr int kScreenW = 720, kScreenH = 4;
  const engine::Color black(0, 0, 0, 1);  // under white, where the faintest veil shows most
  const engine::Color tint(1.0f, 0.8f, 0.9f, 0.9f);
  for (const auto& [alpha, width] :
       {std::pair{1.0f, 0.19f}, {0.42f, 0.19f}, {0.26f, 0.095f}, {0.05f, 0.19f}, {0.0f, 0.19f}}) {
    SCOPED_TRACE(::testing::Message() << "alpha " << alpha << " width " << width);
    engine::Node2D strips;
    auto* veil = strips.make_child<SideVeil>();
    veil->set_screen({{0, 0}, {float(kScreenW), float(kScreenH)}});
    veil->set_look(tint, alpha, width);
    engine::Node2D whole;
    auto* cover = whole.make_child<engine::ColorRect>();
    cover->set_size({float(kScreenW), float(kScreenH)});
    auto paint = std::make_shared<engine::ShaderMaterial>(
        engine::Shader::from_source(kWholeScreenVeil, "whole_screen_veil"));
    paint->set_unshaded(true);
    paint->set_shader_parameter("tint", tint);
    paint->set_shader_parameter("strength", alpha);
    paint->set_shader_parameter("width", width);
    paint->set_shader_parameter("size", engine::Vector2(kScreenW, kScreenH));
    cover->set_material(paint);
    const engine::Image drawn = plinvor_test::render_offscreen(strips, kScreenW, kScreenH, black);
    ASSERT_FALSE(drawn.empty());
    // The polynomial stands in for the power to within 0.00006: a level at most, here and there.
    EXPECT_LE(plinvor_test::largest_difference(
                  drawn, plinvor_test::render_offscreen(whole, kScreenW, kScreenH, black)),
              1);
  }
  // Faint, it reaches less far in.
  EXPECT_LT(veil_reach(0.26f), veil_reach(0.42f));
  EXPECT_LT(veil_reach(0.42f), 1.0f);
}

TEST(CelebrationShaders, TheCountShadeDarkensTheMiddleAndFadesToItsEdges) {
  plinvor_test::MaterialCanvas canvas(kW, kH);
  if (!canvas.ok()) GTEST_SKIP() << "no GL context";
  auto shade = material(COUNT_SHADE_SHADER);
  shade->set_shader_parameter("shade", engine::Color(1, 1, 1, 1));
  shade->set_shader_parameter("amount", 0.74f);
  shade->set_shader_parameter("size", engine::Vector2(kW, kH));
  const engine::Image image = canvas.draw(shade);
  auto expected = [](int x, int y) {
    const float px = std::abs(2.0f * (float(x) + 0.5f) / float(kW) - 1.0f);
    const float py = std::abs(2.0f * (float(y) + 0.5f) / float(kH) - 1.0f);
    return (1.0f - feedback::smoothstep(0.41f, 0.99f, px)) *
           (1.0f - feedback::smoothstep(0.33f, 0.98f, py)) * 0.74f;
  };
  for (const auto& [x, y] : {std::pair{100, 50}, {150, 50}, {100, 80}, {180, 90}, {0, 0}})
    EXPECT_NEAR(plinvor_test::pixel_at(image, x, y).r, expected(x, y), kTolerance) << x << "," << y;
}

}  // namespace
}  // namespace line_clears
