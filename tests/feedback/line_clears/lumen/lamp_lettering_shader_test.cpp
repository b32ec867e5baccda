// The lamp lettering on Mesa's software rasteriser: it compiles, inks the word where it stands
// and nowhere else, stands dim without a light and brightens under one of the clear's lights
// placed on the word, but not under a light that `light_count` leaves out.
#include <gtest/gtest.h>

#include "engine/core/scene_tree.hpp"
#include "feedback/line_clears/lettering/caption.hpp"
#include "feedback/line_clears/lumen/lumen_clears.hpp"
#include "log_counter.hpp"
#include "material_canvas.hpp"

namespace line_clears {
namespace {

constexpr int kW = 800, kH = 200;

struct Ink {
  int left = 0, right = 0;
  float brightness = 0.0f;  // summed over the inked pixels
};

Ink inked(const engine::Image& image) {
  Ink ink;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const Color c = plinvor_test::pixel_at(image, x, y);
      if (c.r + c.g + c.b < 0.03f) continue;
      (x < image.width / 2 ? ink.left : ink.right)++;
      ink.brightness += c.r + c.g + c.b;
    }
  return ink;
}

Ink draw(int light_count, engine::ShaderVec4 light) {
  engine::Node2D root;
  auto* caption = root.make_child<Caption>();
  caption->set_caption("Bob", 1.0f, 472.0f);
  caption->set_paint(PaintKind::Lamp, lamp_lettering_shader());
  const Color face = Color::hex_rgb(0xBEAB90).lerp(lumen::WARM, 0.14f);
  caption->set_colors(Color::hex_rgb(0xE3D9C9), face, face.darkened(0.2f), Color::hex_rgb(0x655648),
                      Color::hex_rgb(0x100F12));
  caption->paint().set_shader_parameter("light_tint", lumen::WARM);
  caption->paint().set_shader_parameter("light_count", light_count);
  caption->paint().set_shader_parameter("ink_lights", std::vector<engine::ShaderVec4>{light});
  caption->set_position({kW / 4.0f, kH / 2.0f});
  caption->pose(1.0f, 0.0f, kH / 2.0f, false, true);
  return inked(plinvor_test::render_offscreen(root, kW, kH, Color(0, 0, 0, 1)));
}

TEST(LampLetteringShader, InksOnlyTheWordAndTheClearsLightsBrightenIt) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter log;
  ASSERT_TRUE(lamp_lettering_shader()->is_valid());
  const engine::ShaderVec4 on_word{kW / 4.0f, kH / 2.0f, 160.0f, 1.9f};
  const Ink dark = draw(0, {0, 0, 0, 0});
  const Ink lit = draw(1, on_word);
  const Ink left_out = draw(0, on_word);
  EXPECT_GT(dark.left, 2000);
  EXPECT_EQ(dark.right, 0);
  EXPECT_EQ(lit.right, 0);
  EXPECT_GT(lit.brightness, 1.3f * dark.brightness);
  EXPECT_FLOAT_EQ(left_out.brightness, dark.brightness);
  EXPECT_EQ(log.failures(), 0);
}

}  // namespace
}  // namespace line_clears
