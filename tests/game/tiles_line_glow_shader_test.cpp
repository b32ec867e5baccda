// The line glow drawn by its shader on the GPU against the CPU formula: the glow is added to
// what lies below, so every pixel is the background plus the glow colour times its opacity.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "engine/app/window.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "game/tiles/line_glow.hpp"

namespace game {
namespace {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

constexpr int kW = 300, kH = 320;
constexpr Color kBackground{0.10f, 0.20f, 0.30f, 1.0f};

int to_byte(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

struct GlowSpec {
  Rect2 line;
  bool horizontal;
  Color color;
  float strength;
  double time;
};

struct GlowCase {
  const char* name;
  std::vector<GlowSpec> glows;
};

void PrintTo(const GlowCase& c, std::ostream* os) {
  *os << c.name;
}

// The CPU formula's contribution of one glow at pixel centre `at`.
Color glow_at(const GlowSpec& g, Vector2 at) {
  const Vector2 p = at - g.line.position;
  const bool covered = p.x >= -GLOW_PADDING && p.y >= -GLOW_PADDING &&
                       p.x < g.line.size.x + GLOW_PADDING && p.y < g.line.size.y + GLOW_PADDING;
  if (!covered) return Color(0, 0, 0, 0);
  return line_glow_pixel(p, g.line.size, g.horizontal, g.color, g.strength,
                         static_cast<float>(g.time));
}

class LineGlowShader : public ::testing::TestWithParam<GlowCase> {};

TEST_P(LineGlowShader, AddsTheCpuFormulaToTheBackground) {
  static const auto window = engine::create_offscreen_gl_context({64, 64});
  if (!window) GTEST_SKIP() << "no GL context";
  static const auto renderer = engine::CanvasRenderer::create(window->shader_version_line());
  auto target = engine::RenderTarget::create(kW, kH);
  ASSERT_TRUE(renderer && target);
  const GlowCase& c = GetParam();

  // The board below the glows, drawn normally first.
  engine::Node2D root;
  root.set_draw_delegate(
      [](engine::CanvasItem& item) { item.draw_rect(Rect2(0, 0, kW, kH), kBackground); });
  for (const GlowSpec& g : c.glows) {
    auto* glow = root.add_child(std::make_unique<LineGlow>(g.line, g.horizontal));
    ASSERT_TRUE(glow->shader_material()->get_shader()->is_valid());
    glow->set_glow_color(g.color);
    glow->set_strength(g.strength);
    glow->set_time(g.time);
    glow->show();
  }
  target->bind();
  renderer->set_clear_color(Color(0, 0, 0, 1));
  renderer->render(root, kW, kH);
  const engine::Image image = target->read_pixels();
  ASSERT_EQ(image.width, kW);

  int worst = 0;
  for (int y = 0; y < kH; y += 3) {
    for (int x = 0; x < kW; x += 3) {
      float want[3] = {kBackground.r, kBackground.g, kBackground.b};
      for (const GlowSpec& spec : c.glows) {
        const Color g = glow_at(spec, Vector2(x + 0.5f, y + 0.5f));
        // The target saturates after every draw.
        want[0] = std::min(1.0f, want[0] + g.r * g.a);
        want[1] = std::min(1.0f, want[1] + g.g * g.a);
        want[2] = std::min(1.0f, want[2] + g.b * g.a);
      }
      const std::uint8_t* got = &image.pixels[(static_cast<std::size_t>(y) * kW + x) * 4];
      for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(to_byte(want[k]) - got[k]));
    }
  }
  EXPECT_LE(worst, 2) << c.name;
}

// Times put the glint inside the line or past its end; strength 0.2828 is that of two lit lines.
const GlowSpec kRow{Rect2(80, 90, 140, 40), true, Color(0.83f, 0.91f, 1.0f, 1), 0.40f, 0.5};
const GlowSpec kDimRow{Rect2(80, 90, 140, 40), true, Color(1.0f, 0.55f, 0.3f, 1), 0.2828f, 2.3};
const GlowSpec kColumn{Rect2(110, 80, 40, 160), false, Color(0.4f, 1.0f, 0.6f, 1), 0.40f, 0.6};

INSTANTIATE_TEST_SUITE_P(
    Glows, LineGlowShader,
    ::testing::Values(GlowCase{"Row", {kRow}}, GlowCase{"DimRowLateGlint", {kDimRow}},
                      GlowCase{"Column", {kColumn}},
                      GlowCase{"CrossingKeepTheirOwnValues", {kDimRow, kColumn}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
