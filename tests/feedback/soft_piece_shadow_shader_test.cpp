// The soft piece shadow drawn by its shader on the GPU against the CPU falloff, blended over a
// light board through the fade of its parent.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/app/window.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "feedback/nodes/drag_shadow.hpp"

namespace feedback {
namespace {

// Each case draws one shadow into an offscreen target over a plain board colour, reads the pixels
// back and recomputes them on the CPU. The parent node carries position and fade, and the CPU side
// repeats both by hand with `kOrigin` and `kFade`, so the two must change together. Every second
// pixel in x and y is compared, and only the worst channel difference is asserted.
constexpr int kW = 320, kH = 320;
constexpr Color kBoard{0.90f, 0.85f, 0.80f, 1.0f};
constexpr Vector2 kOrigin{70, 70};
constexpr float kFade = 0.8f;

// Rounds to nearest instead of truncating: 0.85 becomes 216.75 and then 217. Truncation would give
// 216 and use up half of the tolerance of 2.
int to_byte(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

struct ShadowCase {
  const char* name;
  board::Shape shape;
  float height;
  Color receiver;
};

void PrintTo(const ShadowCase& c, std::ostream* os) {
  *os << c.name;
}

class SoftShadowShader : public ::testing::TestWithParam<ShadowCase> {};

TEST_P(SoftShadowShader, FollowsTheCpuFalloff) {
  // Static, so all cases share one context and renderer. The window is declared first and
  // therefore destroyed last, after the renderer that was made for it.
  static const auto window = engine::create_offscreen_gl_context({64, 64});
  if (!window) GTEST_SKIP() << "no GL context";
  static const auto renderer = engine::CanvasRenderer::create(window->shader_version_line());
  auto target = engine::RenderTarget::create(kW, kH);
  ASSERT_TRUE(renderer && target);
  const ShadowCase& c = GetParam();

  engine::Node2D root;
  auto* holder = root.make_child<engine::Node2D>();
  holder->set_position(kOrigin);
  holder->set_modulate(Color(1, 1, 1, kFade));
  auto* shadow = holder->make_child<SoftPieceShadow>();
  ASSERT_TRUE(shadow->shader_material()->get_shader()->is_valid());
  const SoftShadowParams params = soft_shadow_params(c.shape, c.receiver);
  shadow->configure(params);
  shadow->elevation(c.height);
  target->bind();
  renderer->set_clear_color(kBoard);
  renderer->render(root, kW, kH);
  const engine::Image image = target->read_pixels();
  ASSERT_EQ(image.width, kW);

  int worst = 0;
  for (int y = 0; y < kH; y += 2) {
    for (int x = 0; x < kW; x += 2) {
      // Sampled at the pixel's centre: pixel (70, 70) is (0.5, 0.5) in the shadow's own space.
      const Vector2 p = Vector2(x + 0.5f, y + 0.5f) - kOrigin;
      // The cover rects must hold every shaded point, so the falloff is wanted everywhere.
      const float a =
          soft_shadow_shade(soft_shadow_distance(p, params.centers), c.height) * kFade;
      // Ordinary alpha blending over the board: a shade of 0.5 gives a = 0.4, so 40% receiver and
      // 60% board.
      const float want[3] = {c.receiver.r * a + kBoard.r * (1 - a),
                             c.receiver.g * a + kBoard.g * (1 - a),
                             c.receiver.b * a + kBoard.b * (1 - a)};
      const std::uint8_t* got = &image.pixels[(static_cast<std::size_t>(y) * kW + x) * 4];
      for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(to_byte(want[k]) - got[k]));
    }
  }
  EXPECT_LE(worst, 2) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Shadows, SoftShadowShader,
    ::testing::Values(
        ShadowCase{"SingleAtRest", {{0, 0}}, 0.0f, DEFAULT_SHADOW_RECEIVER},
        ShadowCase{"CornerHalfLifted", {{0, 0}, {1, 0}, {1, 1}}, 0.5f, TOYBOX_SHADOW_RECEIVER},
        ShadowCase{"LineFullyLifted", {{0, 0}, {0, 1}, {0, 2}}, 1.0f, DEFAULT_SHADOW_RECEIVER}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace feedback
