// The combo energy's drawing on the GPU (Mesa's software rasteriser): the glow ring against
// its falloff and its empty middle, the atmosphere's motif masks and depth layers, the
// satisfaction quads and the vignette.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/shader.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"
#include "feedback/effect_math.hpp"
#include "feedback/energy/combo_atmosphere.hpp"
#include "feedback/energy/energy_nodes.hpp"
#include "material_canvas.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace feedback::energy {
namespace {

using plinvor_test::pixel_at;
using plinvor_test::render_offscreen;
using plinvor_test::shared_canvas_renderer;

// The ring's alpha at signed distance d from the frame's edge (no clarity band: presence 1).
float ring_alpha(float d, float energy, float phase, bool water) {
  const float blur = (water ? 34.0f : 27.0f) + 18.0f * energy;
  const float halo = std::exp(-(d / blur) * (d / blur));
  const float wide = d / (2.9f * blur);
  const float bloom = 0.27f * std::exp(-wide * wide);
  return (halo + bloom) * BorderBreathModel::gain(energy, phase) * smoothstep(-8, 18, d) *
         (1.0f - smoothstep(120, 164, d));
}

TEST(EnergyShaders, RingFollowsItsFalloffAndLeavesTheMiddleEmpty) {
  if (!shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  for (const bool water : {false, true}) {
    engine::Control root;
    auto* ring = root.add_child(std::make_unique<ComboBorderBreath>());
    // Still: energy 0, phase -π/2; a square frame (radius 0) keeps d plain along the axis.
    ring->configure(true, false, 0, engine::Color(1, 1, 1, 1), 0.0f, water ? 8 : 0);
    const engine::Image image = render_offscreen(root, 942, 942, engine::Color(0, 0, 0, 0));
    EXPECT_EQ(pixel_at(image, 471, 471).a, 0.0f);
    for (const float d : {-4.0f, 10.0f, 30.0f, 80.0f, 140.0f}) {
      const int x = int(471 + 305 + d);
      const float want = ring_alpha(d + 0.5f, 0.0f, BorderBreathModel::kStillPhase, water);
      EXPECT_NEAR(pixel_at(image, x, 471).a, want, 2.5f / 255) << "d " << d << " water " << water;
    }
  }
}

TEST(EnergyShaders, MotifMasksAreDrawnOnceAndHaveShape) {
  const auto& motifs = ComboAtmosphere::motif_textures();
  ASSERT_EQ(motifs.size(), 15u);
  for (std::size_t i = 0; i < motifs.size(); ++i) {
    const engine::Image& image = motifs[i]->image();
    ASSERT_EQ(image.width, 96);
    ASSERT_EQ(image.height, 96);
    // Something in the middle, nothing in the corner.
    int covered = 0;
    for (std::size_t p = 3; p < image.pixels.size(); p += 4) covered += image.pixels[p] > 20;
    EXPECT_GT(covered, 200) << "motif " << i;
    EXPECT_EQ(image.pixels[3], 0) << "motif " << i;
  }
  EXPECT_EQ(&ComboAtmosphere::motif_textures(), &motifs);
}

TEST(EnergyShaders, DepthLayersDrawTheSeededField) {
  if (!shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  engine::Control root;
  auto* field = root.add_child(std::make_unique<ComboAtmosphere>(4));
  field->configure(themes::BOARD_LOOKS[0], 0, 0, {720, 1280}, {{65, 226}, {590, 590}});
  const engine::Image image = render_offscreen(root, 720, 1280, engine::Color(0, 0, 0, 0));
  // Every seeded blossom shows around its seat.
  for (const AtmosphereParticle& p : field->model().particles()) {
    const int x = int(std::lround(p.p.x)), y = int(std::lround(p.p.y));
    float brightest = 0.0f;
    for (int dy = -3; dy <= 3; ++dy) {
      for (int dx = -3; dx <= 3; ++dx) {
        if (x + dx >= 0 && x + dx < 720) brightest = std::max(brightest, pixel_at(image, x + dx, y + dy).a);
      }
    }
    EXPECT_GT(brightest, 0.03f) << "at " << x << ", " << y;
  }
  // Nothing in the middle of the board, where no seat lies.
  EXPECT_EQ(pixel_at(image, 360, 520).a, 0.0f);
}

TEST(EnergyShaders, SatisfactionQuadsShowWhereTheyBurst) {
  if (!shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  engine::Control root;
  auto* pool = root.add_child(std::make_unique<SatisfactionFX>(2));
  pool->configure(true, true);  // still particles: they stay on the burst point
  pool->burst({100, 100}, engine::Color(1, 0.5f, 0.2f, 1), 0, 2);
  pool->_process(0.05);
  const engine::Image image = render_offscreen(root, 200, 200, engine::Color(0, 0, 0, 0));
  float near = 0.0f;
  for (int dy = -6; dy <= 6; ++dy) {
    for (int dx = -6; dx <= 6; ++dx) near = std::max(near, pixel_at(image, 100 + dx, 100 + dy).a);
  }
  EXPECT_GT(near, 0.3f);
  EXPECT_EQ(pixel_at(image, 10, 190).a, 0.0f);
}

TEST(EnergyShaders, VignetteDeepensAtTheEdgesWithStrength) {
  plinvor_test::MaterialCanvas canvas(90, 160);
  if (!canvas.ok()) GTEST_SKIP() << "no GL context";
  auto paint = std::make_shared<engine::ShaderMaterial>(engine::Shader::load("themes/shared/combo_vignette"));
  paint->set_unshaded(true);
  paint->set_shader_parameter("tint", engine::Color(1, 0, 0, 1));
  float corner[2] = {0, 0}, centre[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    paint->set_shader_parameter("strength", i == 0 ? 0.0f : 1.0f);
    const engine::Image image = canvas.draw(paint);
    corner[i] = pixel_at(image, 1, 1).r;
    centre[i] = pixel_at(image, 45, 80).r;
  }
  EXPECT_EQ(corner[0], 0.0f);
  EXPECT_GT(corner[1], 0.25f);
  EXPECT_LT(centre[1], 0.02f);
}

}  // namespace
}  // namespace feedback::energy
