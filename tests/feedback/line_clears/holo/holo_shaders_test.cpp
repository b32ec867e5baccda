// The foil on the gem lettering, on Mesa's software rasteriser: without foil the Opal look's
// letters stay as they were, with foil they change, and a running phase moves the pattern.
#include <gtest/gtest.h>

#include "feedback/line_clears/lettering/caption.hpp"
#include "feedback/line_clears/opal/opal_clears.hpp"
#include "material_canvas.hpp"

namespace line_clears {
namespace {

engine::Image foil_word(float mix, float phase) {
  engine::Node2D root;
  auto* caption = root.make_child<Caption>();
  caption->set_caption("Bob", 1.0f, 472.0f);
  caption->set_paint(PaintKind::Opal, opal_lettering_shader());
  caption->paint().set_shader_parameter("light_edition", 1.0f);
  caption->paint().set_shader_parameter("foil_color_mix", mix);
  caption->paint().set_shader_parameter("foil_phase", phase);
  caption->set_position({60.0f, 100.0f});
  caption->pose(1.0f, 0.0f, 100.0f, false, true);
  return plinvor_test::render_offscreen(root, 400, 200, Color(1, 1, 1, 1));
}

// Summed colour difference over the picture.
double difference(const engine::Image& a, const engine::Image& b) {
  double sum = 0.0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) sum += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
  return sum / 255.0;
}

TEST(HoloShaders, FoilChangesTheGemLettersAndItsPhaseMovesThePattern) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  ASSERT_TRUE(opal_lettering_shader()->has_uniform("foil_color_mix"));
  ASSERT_TRUE(opal_lettering_shader()->has_uniform("foil_phase"));
  const engine::Image plain = foil_word(0.0f, 0.0f);
  // No foil: the phase alone changes nothing.
  EXPECT_LT(difference(plain, foil_word(0.0f, 3.0f)), 1.0);
  const engine::Image foil = foil_word(0.9f, 0.0f);
  EXPECT_GT(difference(plain, foil), 500.0);
  EXPECT_GT(difference(foil, foil_word(0.9f, 3.0f)), 200.0);
}

}  // namespace
}  // namespace line_clears
