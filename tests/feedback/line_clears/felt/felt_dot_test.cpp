// The felt's dots on Mesa's software rasteriser: drawn from the coverage ramp they show what
// draw_circle's filled, antialiased circle shows, to a level, at the tufts' sizes, between
// pixels and under a scaled node.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "feedback/line_clears/felt/felt_dot.hpp"
#include "material_canvas.hpp"

namespace line_clears::felt {
namespace {

constexpr int kW = 160, kH = 160;

class Dots : public engine::Node2D {
 public:
  std::function<void(engine::CanvasItem&, engine::Vector2, float, engine::Color)> draw_one;

 protected:
  void _draw() override {
    // Radii from the smallest tuft to twice the largest, each at a few places between pixels.
    constexpr float RADII[] = {1.25f, 1.8f, 2.4f, 3.0f, 6.0f};
    constexpr engine::Vector2 PHASES[] = {{0.0f, 0.0f}, {0.37f, 0.81f}, {0.5f, 0.5f}, {0.93f, 0.12f}};
    const engine::Color tones[] = {{0.91f, 0.35f, 0.6f, 0.45f}, {0.3f, 0.2f, 0.5f, 0.95f}};
    int slot = 0;
    for (float radius : RADII)
      for (engine::Vector2 phase : PHASES)
        for (const engine::Color& tone : tones) {
          const engine::Vector2 at{float(12 + 18 * (slot % 6)), float(12 + 18 * (slot / 6))};
          draw_one(*this, at + phase, radius, tone);
          ++slot;
        }
  }
};

engine::Image draw(bool from_ramp, engine::Vector2 scale) {
  engine::Node2D root;
  Dots* dots = root.make_child<Dots>();
  dots->set_scale(scale);
  dots->set_position({3.3f, 2.6f});
  dots->draw_one = [from_ramp](engine::CanvasItem& item, engine::Vector2 at, float radius,
                               engine::Color tone) {
    if (from_ramp)
      draw_felt_dot(item, at, radius, tone);
    else
      item.draw_circle(at, radius, tone, true, -1, true);
  };
  return plinvor_test::render_offscreen(root, kW, kH, engine::Color(0.98f, 0.93f, 0.95f, 1));
}

struct Difference {
  int largest = 0, inked = 0;
};
Difference compare(const engine::Image& a, const engine::Image& b) {
  Difference d;
  for (std::size_t i = 0; i + 3 < a.pixels.size(); i += 4) {
    for (std::size_t c = 0; c < 3; ++c)
      d.largest = std::max(d.largest, std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])));
    if (a.pixels[i] != a.pixels[0] || a.pixels[i + 1] != a.pixels[1]) ++d.inked;
  }
  return d;
}

TEST(FeltDot, ShowsWhatTheAntialiasedCircleShowsToALevel) {
  if (plinvor_test::shared_canvas_renderer() == nullptr) GTEST_SKIP() << "no GL context";
  const struct {
    engine::Vector2 scale;
    int largest;
  } cases[] = {
      {{1.0f, 1.0f}, 1},
      {{1.176f, 1.176f}, 1},
      // Stretched: drawn as the circle itself.
      {{1.3f, 0.8f}, 0},
  };
  for (const auto& c : cases) {
    const engine::Image circle = draw(false, c.scale);
    const Difference d = compare(circle, draw(true, c.scale));
    EXPECT_GT(d.inked, 1000) << c.scale.x;
    EXPECT_LE(d.largest, c.largest) << c.scale.x;
  }
}

}  // namespace
}  // namespace line_clears::felt
