// The relief studio leaves the clarity band's arithmetic out of its program while no band
// reaches into the screen (the play screen hands it none). On the GPU: that program paints what
// the banded one does (the band's mix at a presence of 1 rounds a rare pixel a level apart),
// and a band inside the screen brings the banded program back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "log_counter.hpp"
#include "material_canvas.hpp"
#include "themes/art/relief/relief_art.hpp"

namespace themes {
namespace {

using engine::Color;

std::shared_ptr<engine::ShaderMaterial> studio() {
  ReliefArt::prepare();
  auto m = ReliefArt::backdrop()->duplicate();
  m->set_shader_parameter("clock", 7.3f);
  m->set_shader_parameter("motion", 1.0f);
  m->set_shader_parameter("energy", 1.2f);
  m->set_shader_parameter("quiet_top", Color(0.2f, 0.9f, 0.1f, 1.0f));
  m->set_shader_parameter("quiet_bottom", Color(0.2f, 0.9f, 0.1f, 1.0f));
  ReliefArt::feed_frame_light(*m);
  return m;
}

// Channels that differ at all, and by more than a level.
std::pair<int, int> differences(const engine::Image& a, const engine::Image& b) {
  int any = 0, more = 0;
  for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
    const int d = std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    any += d > 0;
    more += d > 1;
  }
  return {any, more};
}

TEST(ReliefStudioBand, WithoutABandOnScreenTheBandFreeProgramPaintsAsTheBandedOne) {
  plinvor_test::MaterialCanvas canvas(180, 320);
  if (!canvas.ok()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter log;
  for (const bool below_screen : {false, true}) {
    auto m = studio();
    if (below_screen) m->set_shader_parameter("clutter_fade", engine::Vector2(1.0f, 1.05f));
    EXPECT_EQ(m->number("banded"), 0.0f) << below_screen;
    const engine::Image band_free = canvas.draw(m);
    m->set_shader_parameter("banded", 1);
    const auto [any, more] = differences(canvas.draw(m), band_free);
    EXPECT_LT(any, 180 * 320 / 200) << below_screen;
    EXPECT_EQ(more, 0) << below_screen;
  }
  EXPECT_EQ(log.shader_errors(), 0);
}

TEST(ReliefStudioBand, ABandOnScreenQuietsTheRowsBelowIt) {
  plinvor_test::MaterialCanvas canvas(180, 320);
  if (!canvas.ok()) GTEST_SKIP() << "no GL context";
  auto m = studio();
  m->set_shader_parameter("clutter_fade", engine::Vector2(0.5f, 0.6f));
  ReliefArt::feed_frame_light(*m);
  EXPECT_EQ(m->number("banded"), 1.0f);
  const engine::Image image = canvas.draw(m);
  const Color below = plinvor_test::pixel_at(image, 90, 300);
  EXPECT_NEAR(below.g, 0.9f, 2.0f / 255.0f);
  EXPECT_LT(plinvor_test::pixel_at(image, 90, 40).g - plinvor_test::pixel_at(image, 90, 40).r, 0.2f);
}

}  // namespace
}  // namespace themes
