// The clear progression's small shapes on Mesa's software rasteriser: drawn from the coverage
// ramp they show what the canvas's antialiased polygon shows, to a level for one colour (dots
// at the twinkles' and rosettes' sizes, seeds) and to a few levels where each point has its own
// (a petal's shades, which the two triangulations spread a little differently); a stretched
// node draws the canvas's polygon itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>

#include "feedback/line_clears/lettering/lettering_timeline.hpp"
#include "feedback/line_clears/lettering/progression_tables.hpp"
#include "feedback/line_clears/lettering/ramp_fill.hpp"
#include "material_canvas.hpp"

namespace line_clears {
namespace {

using engine::Color;
using engine::Vector2;

constexpr int kW = 200, kH = 200;
enum class Shape { Dot, Seed, Petal };

class Shapes : public engine::Node2D {
 public:
  Shape shape = Shape::Dot;
  bool from_ramp = false;

 protected:
  void _draw() override {
    constexpr float SIZES[] = {1.25f, 1.8f, 2.7f, 3.9f, 6.0f};
    constexpr Vector2 PHASES[] = {{0.0f, 0.0f}, {0.37f, 0.81f}, {0.5f, 0.5f}, {0.93f, 0.12f}};
    const Color tones[] = {{0.91f, 0.35f, 0.6f, 0.45f}, {0.3f, 0.2f, 0.5f, 0.95f}};
    int slot = 0;
    for (float size : SIZES)
      for (Vector2 phase : PHASES)
        for (const Color& tone : tones) {
          const Vector2 at =
              Vector2{float(14 + 30 * (slot % 6)), float(14 + 30 * (slot / 6))} + phase;
          draw_one(at, size, float(slot) * 0.7f, tone);
          ++slot;
        }
    draw_set_transform({});
  }

 private:
  void draw_one(Vector2 at, float size, float turn, Color tone) {
    if (shape == Shape::Dot) {
      draw_set_transform({});
      if (from_ramp)
        draw_ramp_dot(*this, at, size, tone);
      else
        draw_circle(at, size, tone, true, -1, true);
      return;
    }
    if (shape == Shape::Seed) {
      // The seed's five corners at a radius of twice `size`.
      const std::array<Vector2, 5> corners = seed_corners(2.0f * size);
      std::array<Vector2, 5> placed;
      for (std::size_t i = 0; i < corners.size(); ++i) placed[i] = at + corners[i].rotated(turn);
      draw_set_transform({});
      if (from_ramp)
        draw_ramp_convex(*this, placed, tone);
      else
        draw_colored_polygon(placed, tone);
      return;
    }
    // A petal in its rosette's frame, shaded from the wall colour at its foot to the light one.
    std::array<Color, PETAL.size()> shades;
    for (std::size_t i = 0; i < PETAL.size(); ++i)
      shades[i] =
          tone.lerp(Color(1.0f, 0.95f, 0.85f, tone.a), std::clamp(-PETAL[i].y / 25.0f, 0.0f, 1.0f));
    draw_set_transform(at, turn, {0.18f * size, 0.18f * size});
    if (from_ramp)
      draw_ramp_convex(*this, PETAL, shades);
    else
      draw_polygon(PETAL, shades);
  }
};

engine::Image draw(Shape shape, bool from_ramp, Vector2 scale) {
  engine::Node2D root;
  Shapes* shapes = root.make_child<Shapes>();
  shapes->shape = shape;
  shapes->from_ramp = from_ramp;
  shapes->set_scale(scale);
  shapes->set_position({3.3f, 2.6f});
  return plinvor_test::render_offscreen(root, kW, kH, Color(0.98f, 0.93f, 0.95f, 1));
}

struct Difference {
  int largest = 0, inked = 0, beyond_two = 0;
};
Difference compare(const engine::Image& a, const engine::Image& b) {
  Difference d;
  for (std::size_t i = 0; i + 3 < a.pixels.size(); i += 4) {
    int here = 0;
    for (std::size_t c = 0; c < 3; ++c)
      here = std::max(here, std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])));
    d.largest = std::max(d.largest, here);
    if (here > 2) ++d.beyond_two;
    if (a.pixels[i] != a.pixels[0] || a.pixels[i + 1] != a.pixels[1]) ++d.inked;
  }
  return d;
}

TEST(RampFill, ShowsWhatTheAntialiasedPolygonShows) {
  if (plinvor_test::shared_canvas_renderer() == nullptr) GTEST_SKIP() << "no GL context";
  const struct {
    Shape shape;
    Vector2 scale;
    int largest;
    int beyond_two;  // pixels more than two levels apart, of some 2000 to 6000 inked
  } cases[] = {
      {Shape::Dot, {1.0f, 1.0f}, 1, 0},
      {Shape::Dot, {1.176f, 1.176f}, 1, 0},
      // The fringe's corners: the canvas's strips blend across a corner's mitre, the ramp
      // takes the distance to the nearer side.
      {Shape::Seed, {1.0f, 1.0f}, 16, 20},
      {Shape::Seed, {1.176f, 1.176f}, 16, 20},
      // A steeper gradient than a rosette's own, spread from another point.
      {Shape::Petal, {1.176f, 1.176f}, 24, 2000},
      // Stretched: drawn as the canvas's own polygon.
      {Shape::Dot, {1.3f, 0.8f}, 0, 0},
      {Shape::Petal, {1.3f, 0.8f}, 0, 0},
  };
  for (const auto& c : cases) {
    const engine::Image canvas = draw(c.shape, false, c.scale);
    const Difference d = compare(canvas, draw(c.shape, true, c.scale));
    EXPECT_GT(d.inked, 1000) << int(c.shape) << " at " << c.scale.x;
    EXPECT_LE(d.largest, c.largest) << int(c.shape) << " at " << c.scale.x;
    EXPECT_LE(d.beyond_two, c.beyond_two) << int(c.shape) << " at " << c.scale.x;
  }
}

}  // namespace
}  // namespace line_clears
