// The plain score heart's shader on the GPU against its CPU reference, at the heart's size.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/app/window.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/shader_material.hpp"
#include "themes/shared/clean_heart_reference.hpp"

namespace themes {
namespace {

using engine::Color;

// The target, the drawn rectangle and the reference's uv all use this size, so one texel stands
// for one reference sample.
constexpr int kW = 420, kH = 360;

// Clamps before scaling, so a colour above 1 gives 255 instead of running past a byte. Rounds to
// nearest: 0.5 becomes 127.5 and then 128.
int to_byte(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

TEST(CleanHeartShader, MatchesTheCpuReference) {
  auto window = engine::create_offscreen_gl_context({64, 64});
  if (!window) GTEST_SKIP() << "no GL context";
  auto renderer = engine::CanvasRenderer::create(window->shader_version_line());
  auto target = engine::RenderTarget::create(kW, kH);
  ASSERT_TRUE(renderer && target);
  auto shader = engine::Shader::load("themes/shared/clean_heart");
  ASSERT_TRUE(shader->is_valid());

  // Three cases: the defaults, all three strengths at full with a running clock, and animation off
  // at a non-zero clock, where the clock alone must not bring the movement back.
  CleanHeartParams excited;
  excited.tint = Color(0.3f, 0.8f, 1.0f, 1);
  excited.energy = excited.pulse = excited.hit = 1;
  excited.clock = 2.5f;
  CleanHeartParams still;
  still.animated = 0;
  still.clock = 4;
  for (const CleanHeartParams& params : {CleanHeartParams{}, excited, still}) {
    engine::Node2D root;
    auto* heart = root.make_child<engine::Node2D>();
    heart->set_draw_delegate(
        [](engine::CanvasItem& c) { c.draw_rect(engine::Rect2(0, 0, kW, kH), Color(1, 1, 1, 1)); });
    auto material = std::make_shared<engine::ShaderMaterial>(shader);
    material->set_unshaded(true);
    material->set_shader_parameter("tint", params.tint);
    material->set_shader_parameter("energy", params.energy);
    material->set_shader_parameter("clock", params.clock);
    material->set_shader_parameter("animated", params.animated);
    material->set_shader_parameter("pulse", params.pulse);
    material->set_shader_parameter("hit", params.hit);
    material->set_shader_parameter("canvas_size", params.canvas_size);
    heart->set_material(material);
    // Bound before the render, so the heart lands in the texture that read_pixels reads back.
    target->bind();
    renderer->set_clear_color(Color(0, 0, 0, 0));
    renderer->render(root, kW, kH);
    const engine::Image image = target->read_pixels();

    // Blending over a transparent clear stores the colour premultiplied by its alpha.
    int worst = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        // Sampled at pixel centres, hence the half: x = 0 gives u = 0.5 / 420.
        const Color want = clean_heart_pixel({(x + 0.5f) / kW, (y + 0.5f) / kH}, params);
        // Four bytes a pixel, rows without padding: pixel (10, 2) starts at byte (2 * 420 + 10) *
        // 4 = 3400.
        const std::uint8_t* got = &image.pixels[(static_cast<std::size_t>(y) * kW + x) * 4];
        const int expected[4] = {to_byte(want.r * want.a), to_byte(want.g * want.a),
                                 to_byte(want.b * want.a), to_byte(want.a)};
        for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(expected[c] - got[c]));
      }
    }
    // Two steps of 255 leave room for rounding and GPU precision. Only the worst channel is
    // checked, so a broken shader gives one message per case, not one per pixel.
    EXPECT_LE(worst, 2) << "energy " << params.energy << " clock " << params.clock;
  }
}

}  // namespace
}  // namespace themes
