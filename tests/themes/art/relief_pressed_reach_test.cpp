// The pressed relief tiles are drawn on quads shrunk to what each tile still shows in. On the
// GPU: through a pressed tile's whole life, white and accent, at rest and at a high combo's
// swung lamp, the shrunk quad paints what the full one does, over a floor of the relief grey.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "log_counter.hpp"
#include "material_canvas.hpp"
#include "themes/art/relief/relief_clear_fx.hpp"

namespace themes {
namespace {

using engine::Color;
using engine::Vector2;

constexpr int kSide = 120;
const Color kFloor(0.90f, 0.916f, 0.933f, 1.0f);
const Vector2 kCentre{60.0f, 60.0f};

// Channels that differ at all, and by more than a level.
struct Difference {
  int any = 0, more = 0;
};
Difference difference(const engine::Image& a, const engine::Image& b) {
  Difference d;
  for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
    const int levels = std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    d.any += levels > 0;
    d.more += levels > 1;
  }
  return d;
}

TEST(ReliefPressedReach, TheShrunkQuadPaintsWhatTheFullQuadDoesThroughTheTilesLife) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter log;
  int shrunk = 0;
  for (const float energy : {0.0f, 1.9f}) {
    for (const Color tint : {Color(1, 1, 1), Color(1.0f, 0.41f, 0.05f)}) {
      for (const double age : {0.0, 0.10, 0.17, 0.20, 0.24, 0.27, 0.30, 0.33}) {
        engine::Node2D pressed_host;
        auto* pool = pressed_host.add_child(std::make_unique<ReliefClearFX>());
        pool->feed(11.0f, 1.0f, energy);
        // A tile emitted that long ago (a negative delay).
        pool->emit_tile(kCentre, tint, -age, false);
        const float reach = pool->instance_buffer()[0];
        ASSERT_GT(reach, 0.0f);
        shrunk += reach < 1.0f;

        // The same tile on the full quad, in the pool's own material.
        engine::Node2D full_host;
        auto* full = full_host.add_child(std::make_unique<engine::InstancedQuads>("Full"));
        full->set_quad_size({ReliefClearFX::QUAD, ReliefClearFX::QUAD});
        full->set_texture(pool->get_texture());
        full->set_material(pool->pressed_material());
        full->set_instance_count(1);
        full->set_instance_transform(0, engine::Transform2D::from_translation(kCentre));
        const float* values = pool->instance_buffer().data() + 8;
        full->set_instance_color(0, Color(values[0], values[1], values[2], values[3]));
        full->set_instance_custom_data(0, Color(values[4], values[5] / reach, values[6], 0.0f));

        const engine::Image a = plinvor_test::render_offscreen(pressed_host, kSide, kSide, kFloor);
        const engine::Image b = plinvor_test::render_offscreen(full_host, kSide, kSide, kFloor);
        const Difference d = difference(a, b);
        EXPECT_EQ(d.more, 0) << "energy " << energy << " age " << age << " reach " << reach;
        EXPECT_LE(d.any, 12) << "energy " << energy << " age " << age << " reach " << reach;
      }
    }
  }
  // Late in its life a tile needs far less than its quad.
  EXPECT_GE(shrunk, 12);
  EXPECT_EQ(log.shader_errors(), 0);
}

}  // namespace
}  // namespace themes
