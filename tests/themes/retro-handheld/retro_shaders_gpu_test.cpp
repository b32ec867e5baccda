// The Retro LCD shaders on the GPU (Mesa's software rasteriser): all three compile; the tile
// material breaks a flat tile into dots whose seams deepen with the LCD strength; the panel
// mask leaves the painted rim alone and draws its dots only inside the rounded inset; the
// overload draws nothing at opacity 0 and LCD pixels once it shows.

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/image.hpp"
#include "engine/render/particle_pool.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/simple_controls.hpp"
#include "log_counter.hpp"
#include "material_canvas.hpp"
#include "themes/retro-handheld/stage/retro_stage.hpp"
#include "themes/retro-handheld/stage/retro_tiles.hpp"

namespace themes::retro {
namespace {

using engine::Color;

const Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

engine::Image picture(const std::shared_ptr<engine::ShaderMaterial>& material, int width,
                      int height) {
  engine::Control root;
  auto* rect = root.add_child(std::make_unique<engine::TextureRect>());
  rect->set_texture(engine::Texture::from_image(engine::Image::filled(4, 4, 0x808080FFu)));
  rect->set_expand_mode(engine::ExpandMode::IgnoreSize);
  rect->set_stretch_mode(engine::StretchMode::Scale);
  rect->set_size({float(width), float(height)});
  rect->set_material(material);
  return plinvor_test::render_offscreen(root, width, height, Color(0, 0, 0, 0));
}

// The darkest and lightest grey over a block of pixels.
std::pair<float, float> range(const engine::Image& image, int x0, int y0, int size) {
  float lo = 1.0f, hi = 0.0f;
  for (int y = y0; y < y0 + size; ++y) {
    for (int x = x0; x < x0 + size; ++x) {
      const float v = plinvor_test::pixel_at(image, x, y).g;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
  return {lo, hi};
}

TEST(RetroShadersOnGpu, TheLcdTileAndPanelMaskDrawDotsThatDeepenWithTheStrength) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;

  auto tile = lcd_material()->duplicate();
  tile->set_shader_parameter("lcd_pitch", 8.0f);
  tile->set_shader_parameter("lcd_strength", 0.0f);
  const auto [faint_lo, faint_hi] = range(picture(tile, 72, 72), 8, 8, 16);
  tile->set_shader_parameter("lcd_strength", 1.0f);
  const auto [deep_lo, deep_hi] = range(picture(tile, 72, 72), 8, 8, 16);
  EXPECT_LT(faint_lo, faint_hi) << "a faint matrix even at strength 0";
  EXPECT_LT(deep_lo, faint_lo - 0.1f) << "seams darker at strength 1";

  // The mask of the board picture: 100 + 48 units, dots inside the inset only.
  auto mask = std::make_shared<engine::ShaderMaterial>(
      engine::Shader::load("themes/retro-handheld/panel_mask"));
  mask->set_shader_parameter("inset", engine::Vector2(0.1f, 0.1f));
  mask->set_shader_parameter("inset_end", engine::Vector2(0.1f, 0.1f));
  mask->set_shader_parameter("radius", engine::Vector2(0.2f, 0.2f));
  mask->set_shader_parameter("lcd_extent", engine::Vector2(100.0f, 100.0f));
  mask->set_shader_parameter("lcd_pitch", 8.0f);
  mask->set_shader_parameter("lcd_strength", 1.0f);
  const engine::Image panel = picture(mask, 148, 148);
  const auto [rim_lo, rim_hi] = range(panel, 1, 60, 10);
  EXPECT_NEAR(rim_lo, kGrey.g, 0.01f);
  EXPECT_NEAR(rim_hi, kGrey.g, 0.01f);
  EXPECT_NEAR(plinvor_test::pixel_at(panel, 17, 17).g, kGrey.g, 0.01f) << "the rounded corner";
  const auto [lcd_lo, lcd_hi] = range(panel, 60, 60, 16);
  EXPECT_LT(lcd_lo, kGrey.g - 0.1f);
  EXPECT_GT(lcd_hi, lcd_lo + 0.1f);
  EXPECT_EQ(errors.failures(), 0);
}

TEST(RetroShadersOnGpu, TheOverloadShowsLcdPixelsOnlyOnceItsOpacityRises) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  engine::Control root;
  auto* overload = root.add_child(std::make_unique<PixelOverloadNode>());
  overload->set_position({295, 295});
  overload->update_energy(0.0, 8, 0.4);
  for (int i = 0; i < 90; ++i) {
    overload->update_energy(1.0 / 60.0, 8, 0.4);
    overload->_process(1.0 / 60.0);
  }
  ASSERT_GT(overload->get_visible_instance_count(), 20);
  const auto lit_pixels = [&] {
    const engine::Image image = plinvor_test::render_offscreen(root, 590, 590, Color(0, 0, 0, 0));
    int lit = 0;
    for (int y = 0; y < 590; y += 2)
      for (int x = 0; x < 590; x += 2) lit += plinvor_test::pixel_at(image, x, y).a > 0.05f;
    return lit;
  };
  EXPECT_GT(lit_pixels(), 10);
  overload->paint().set_shader_parameter("opacity", 0.0f);
  EXPECT_EQ(lit_pixels(), 0);
  EXPECT_EQ(errors.failures(), 0);
}

}  // namespace
}  // namespace themes::retro
