// A sweep lane's glow drawn as one blended strip against the stacked antialiased strokes it
// stands in for: lanes of every tier's widths and colours at several fades, along both axes and
// through a scale that puts the fringes between pixels, over a light and a dark board.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "feedback/nodes/placement_feedback.hpp"
#include "material_canvas.hpp"

namespace feedback {
namespace {

constexpr int kW = 360, kH = 360;

struct Lane {
  Vector2 low, high;
  std::vector<LaneGlowStroke> strokes;
};

class LanePainter : public engine::Node2D {
 public:
  LanePainter(const std::vector<Lane>& lanes, bool strip) : lanes_(lanes), strip_(strip) {}

 protected:
  void _draw() override {
    const float scale = std::sqrt(std::fabs(get_global_transform_with_canvas().determinant()));
    for (const Lane& lane : lanes_) {
      if (strip_) {
        paint_lane_strip(*this, lane.low, lane.high, lane.strokes, scale);
      } else {
        paint_lane_strokes(*this, lane.low, lane.high, lane.strokes);
      }
    }
  }

 private:
  const std::vector<Lane>& lanes_;
  bool strip_;
};

// The glow strokes the node draws for a lane of `tier` at `fade` (see draw_lane).
std::vector<LaneGlowStroke> glow(Color tint, int tier, float fade, float glow_level) {
  const float breadth = (22.0f + 8.0f * float(tier)) * (0.56f + 0.44f * fade);
  const Color flare = Color::from_hsv(tint.get_h() + 0.1f * float(tier - 1), 0.68f, 1.0f);
  return {{tint.with_alpha(0.20f * fade * glow_level), 2.0f * breadth},
          {tint.lerp(flare, 0.55f).with_alpha(0.53f * fade * glow_level), breadth},
          {tint.lightened(0.70f).with_alpha(0.94f * fade * glow_level), 4.0f + 5.0f * fade}};
}

TEST(LaneStrip, MatchesTheStackedStrokes) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  const Color deep(0.18f, 0.30f, 0.85f, 1.0f), warm(0.95f, 0.45f, 0.20f, 1.0f);
  const std::vector<Lane> lanes{
      {{10, 40}, {290, 40}, glow(deep, 3, 1.0f, 1.0f)},
      {{10, 130}, {250, 130}, glow(warm, 2, 0.55f, 1.0f)},
      {{40, 200}, {40, 20}, glow(warm, 3, 0.08f, 1.0f)},
      {{230, 10}, {230, 290}, glow(deep, 1, 0.8f, 0.68f)},
      // Fringes that overlap each other.
      {{20, 250}, {180, 250}, {{warm.with_alpha(0.5f), 10.0f}, {deep.with_alpha(0.9f), 10.6f}}},
  };
  for (const float scale : {1.0f, 1.37f}) {
    for (const Color board : {Color(0.92f, 0.90f, 0.95f, 1.0f), Color(0.08f, 0.07f, 0.14f, 1.0f)}) {
      engine::Node2D strip_root, stroke_root;
      strip_root.set_scale({scale, scale});
      stroke_root.set_scale({scale, scale});
      strip_root.make_child<LanePainter>(lanes, true);
      stroke_root.make_child<LanePainter>(lanes, false);
      const engine::Image want = plinvor_test::render_offscreen(stroke_root, kW, kH, board);
      const engine::Image got = plinvor_test::render_offscreen(strip_root, kW, kH, board);
      ASSERT_EQ(got.pixels.size(), want.pixels.size());
      int worst = 0, painted = 0, past_two = 0;
      for (std::size_t i = 0; i < got.pixels.size(); i += 4) {
        int d = 0;
        for (std::size_t k = 0; k < 3; ++k)
          d = std::max(d, std::abs(int(got.pixels[i + k]) - int(want.pixels[i + k])));
        worst = std::max(worst, d);
        past_two += d > 2 ? 1 : 0;
        painted += want.pixels[i] != want.pixels[0] ? 1 : 0;
      }
      // The strokes round to the target's levels after each one; the strip blends once. Where
      // two lanes cross, six roundings stack against two: a level more, on a few pixels.
      EXPECT_LE(worst, 3) << "scale " << scale;
      EXPECT_LE(past_two, 40) << "scale " << scale;
      EXPECT_GT(painted, 20000) << "scale " << scale;
    }
  }
}

}  // namespace
}  // namespace feedback
