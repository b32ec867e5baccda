// Every stage backdrop, the shared fade, the pencil ink and the graphite surface built and drawn
// on the GPU (Mesa's software rasteriser): each compiles without a shader error; the backdrops
// show the look's quiet colours below the clarity band and where the board's frame hides it, and
// keep their detail above; the graphite surface shades as its steps say.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/scene_tree.hpp"
#include "engine/core/log.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "log_counter.hpp"
#include "material_canvas.hpp"
#include "themes/art/bleistift/pencil_hud.hpp"
#include "themes/art/graphit/graphite_surface.hpp"
#include "themes/art/shared/background_fade.hpp"
#include "themes/art/shared/stage_materials.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace themes {
namespace {

using engine::Color;

constexpr int kW = 240, kH = 400;
constexpr Color kQuietTop = rgb(0x204080);
constexpr Color kQuietBottom = rgb(0x80A040);
// The band from 55 % to 65 % of the height; the frame hides the middle of the upper half.
constexpr engine::Vector2 kBand{0.55f, 0.65f};
constexpr engine::ShaderVec4 kCovered{0.25f, 0.20f, 0.75f, 0.45f};

Color quiet_at(float y) {
  const float t = std::clamp(y, 0.0f, 1.0f);
  return kQuietTop.lerp(kQuietBottom, t * t * (3.0f - 2.0f * t));
}

plinvor_test::MaterialCanvas& gpu() {
  static plinvor_test::MaterialCanvas canvas(kW, kH);
  return canvas;
}

float distance(Color a, Color b) {
  return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

struct Backdrop {
  const char* name;
  std::shared_ptr<engine::ShaderMaterial> material;
  int theme;
};

class BackdropShaders : public ::testing::TestWithParam<Backdrop> {};

TEST_P(BackdropShaders, QuietBelowTheBandAndUnderTheBoardDetailAbove) {
  if (!gpu().ok()) GTEST_SKIP() << "no GL context";
  const Backdrop& b = GetParam();
  ASSERT_TRUE(b.material->get_shader()->is_valid());
  const BoardLook& look = BOARD_LOOKS[std::size_t(std::max(b.theme, 0))];
  engine::ShaderMaterial& m = *b.material;
  m.set_shader_parameter("clock", 3.7f);
  m.set_shader_parameter("motion", 1.0f);
  m.set_shader_parameter("energy", 1.2f);
  m.set_shader_parameter("extent", engine::Vector2(kW, kH));
  m.set_shader_parameter("render_extent", engine::Vector2(kW, kH));
  m.set_shader_parameter("top_tint", look.top);
  m.set_shader_parameter("bottom_tint", look.bottom);
  m.set_shader_parameter("accent", look.accent);
  m.set_shader_parameter("theme", b.theme);
  m.set_shader_parameter("clutter_fade", kBand);
  m.set_shader_parameter("quiet_top", kQuietTop);
  m.set_shader_parameter("quiet_bottom", kQuietBottom);
  m.set_shader_parameter("covered", kCovered);
  m.set_shader_parameter(
      "impulses",
      std::vector<engine::ShaderVec4>{
          {0.1f, 0.1f, 0.3f, 2.0f}, {0.9f, 0.3f, 1.0f, 1.3f}, {0, 0, 8, 0}, {0, 0, 8, 0}});
  plinvor::test::LogCounter errors;
  const engine::Image image = gpu().draw(b.material);
  EXPECT_EQ(errors.shader_errors(), 0);
  ASSERT_EQ(image.width, kW);
  const float tolerance = 2.5f / 255.0f;
  if (std::string(b.name) != "ceramic") {
    // Below the band every pixel is the quiet colour; under the board too.
    for (int y = int(0.70f * kH); y < kH; y += 17) {
      for (int x = 3; x < kW; x += 23) {
        EXPECT_LE(distance(plinvor_test::pixel_at(image, x, y), quiet_at((y + 0.5f) / kH)), tolerance)
            << "below the band at " << x << ", " << y;
      }
    }
    const int x = kW / 2, y = int(0.30f * kH);
    EXPECT_LE(distance(plinvor_test::pixel_at(image, x, y), quiet_at((y + 0.5f) / kH)), tolerance)
        << "under the board";
  }
  // Above the band, beside the board, the backdrop shows more than the quiet colour: somewhere
  // along the left edge a pixel differs from it.
  float most = 0.0f;
  for (int y = 2; y < int(0.5f * kH); y += 7) {
    most = std::max(most, distance(plinvor_test::pixel_at(image, 8, y), quiet_at((y + 0.5f) / kH)));
  }
  EXPECT_GT(most, 6.0f / 255.0f);
  for (int y = 0; y < kH; y += 50) EXPECT_EQ(plinvor_test::pixel_at(image, 10, y).a, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Looks, BackdropShaders,
                         ::testing::Values(Backdrop{"graphite", LivingStageArt::surface(), -1},
                                           Backdrop{"porzellan", LivingStageArt::surface(), 0},
                                           Backdrop{"opal", LivingStageArt::surface(), 4},
                                           Backdrop{"chrome", LivingStageArt::surface(), 5},
                                           Backdrop{"glitch", LivingStageArt::surface(), 7},
                                           Backdrop{"neon", neon_background_material(), 1},
                                           Backdrop{"apricot", apricot_background_material(), 2},
                                           Backdrop{"holo", holo_background_material(), 6},
                                           Backdrop{"ceramic", ceramic_background_material(), 13}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FadeAndInkShaders, BuildAndDraw) {
  if (!gpu().ok()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  // The fade takes away what it draws below the band.
  auto fade = background_fade_material();
  fade->set_shader_parameter("clutter_fade", kBand);
  const engine::Image faded = gpu().draw(fade);
  EXPECT_EQ(plinvor_test::pixel_at(faded, kW / 2, 10), Color(1, 1, 1, 1));
  EXPECT_EQ(plinvor_test::pixel_at(faded, kW / 2, kH - 10), Color(0, 0, 0, 1));
  PencilHud::prepare(nullptr);
  for (const auto& ink : {PencilHud::paint(), PencilHud::score_paint()}) {
    ASSERT_TRUE(ink->get_shader()->is_valid());
    (void)gpu().draw(ink);
  }
  EXPECT_EQ(errors.shader_errors(), 0);
}

// The graphite surface at p (0..1 over its rectangle) without its grain, which moves a pixel by
// at most 0.006.
Color graphite_at(engine::Vector2 p, float phase, float energy) {
  const float base = 1.0f - 0.65f * p.y;
  float r = 0.045f + (0.12f - 0.045f) * base;
  float g = 0.048f + (0.125f - 0.048f) * base;
  float b = 0.053f + (0.132f - 0.053f) * base;
  const float d = 0.65f * p.x + 0.35f * p.y;
  const float c = 0.18f + 0.55f * std::sin(0.08f * phase);
  const float sheen = std::exp(-std::pow((d - c) / 0.42f, 2.0f)) * (0.65f + 0.55f * energy);
  const engine::Vector2 off = (p - engine::Vector2(0.5f, 0.42f)) * engine::Vector2(0.7f, 0.65f);
  const float v = std::clamp(off.length(), 0.0f, 1.0f) * 0.036f;
  r += 0.025f * sheen - v;
  g += 0.028f * sheen - v;
  b += 0.032f * sheen - v;
  return {r, g, b, 1.0f};
}

TEST(GraphiteSurfaceShader, ShadesItsGreySheenAndVignetteOverAStaticGrain) {
  if (!gpu().ok()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  // The surface makes its material when it enters a scene.
  engine::SceneTree tree;
  tree.set_headless(true);
  GraphiteSurface* surface = tree.get_root()->add_child(std::make_unique<GraphiteSurface>());
  ASSERT_NE(surface->surface_material(), nullptr);
  const auto draw = [&](float phase, float energy) {
    surface->update_surface({kW, kH}, phase, energy);
    return gpu().draw(surface->surface_material());
  };
  const engine::Image still = draw(0.0f, 0.0f);
  const engine::Image lively = draw(0.0f, 1.0f);
  EXPECT_EQ(errors.shader_errors(), 0);
  const float grain = 0.006f + 2.0f / 255.0f;
  for (int y = 5; y < kH; y += 61) {
    for (int x = 4; x < kW; x += 37) {
      const engine::Vector2 p{(x + 0.5f) / kW, (y + 0.5f) / kH};
      EXPECT_LE(distance(plinvor_test::pixel_at(still, x, y), graphite_at(p, 0.0f, 0.0f)), grain) << x << ", " << y;
      EXPECT_LE(distance(plinvor_test::pixel_at(lively, x, y), graphite_at(p, 0.0f, 1.0f)), grain) << x << ", " << y;
      EXPECT_EQ(plinvor_test::pixel_at(still, x, y).a, 1.0f);
    }
  }
  // The top is the lighter grey; the energy brightens the sheen, whose centre lies on the
  // diagonal d = 0.18 at phase 0 (the grain is the same in both pictures).
  EXPECT_GT(plinvor_test::pixel_at(still, kW / 2, 8).r, plinvor_test::pixel_at(still, kW / 2, kH - 8).r + 8.0f / 255.0f);
  const int sx = int(0.18f / 0.65f * kW) - 8, sy = 4;
  EXPECT_GT(plinvor_test::pixel_at(lively, sx, sy).b - plinvor_test::pixel_at(still, sx, sy).b, 2.5f / 255.0f);
}

}  // namespace
}  // namespace themes
