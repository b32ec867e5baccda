// A water ring drawn in its pieces round the band, on the GPU (Mesa's software rasteriser),
// against the ring's own formula at every pixel: no pixel its wave shows is missed or drawn
// twice by two pieces, at any stage of the ring.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "log_counter.hpp"
#include "material_canvas.hpp"
#include "themes/art/wasser/water_art.hpp"
#include "themes/art/wasser/water_layers.hpp"
#include "themes/wasser/burst.hpp"

namespace themes {
namespace {

using engine::Color;

constexpr int kSide = 360;

TEST(WaterRingPieces, DrawTheRingsBandOncePerPixel) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter log;
  const Color tint(0.2f, 0.6f, 1.0f, 1.0f);
  water::Burst burst;
  burst.wave({kSide / 2.0f, kSide / 2.0f}, tint, 0.0f);
  for (const float progress : {0.05f, 0.3f, 0.55f, 0.9f}) {
    water::BurstRecord ring = burst.particles()[0];
    ring.t = double(progress) * ring.life;
    std::vector<water::PoolInstance> pieces;
    water::Burst::append_instances(ring, pieces);
    engine::Control root;
    auto* layer = root.add_child(std::make_unique<WaterPoolLayer>(
        "Rings", water::Burst::RING_PIECES, WaterArt::BURST));
    layer->upload(pieces);
    const engine::Image image = plinvor_test::render_offscreen(root, kSide, kSide, Color(0, 0, 0, 1));
    // The ring's alpha at a pixel's centre, as the burst shader has it, over opaque black.
    const float f = progress;
    const float front = 0.12f + 0.86f * (1.0f - (1.0f - f) * (1.0f - f));
    int wrong = 0, lit = 0;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const float r = std::hypot(x + 0.5f - kSide / 2.0f, y + 0.5f - kSide / 2.0f) / ring.r;
        float alpha = 0.0f;
        if (r <= 1.0f) {
          const float e = (r - front) / (0.018f + 0.03f * f);
          alpha = std::exp(-e * e) * (1.0f - f) * 0.55f;
        }
        const float want = (0.5f * tint.g + 0.5f) * alpha;
        const float got = plinvor_test::pixel_at(image, x, y).g;
        lit += alpha > 0.05f;
        if (std::fabs(got - want) > 2.0f / 255.0f) ++wrong;
      }
    }
    EXPECT_GT(lit, 200) << progress;
    EXPECT_EQ(wrong, 0) << progress;
  }
  EXPECT_EQ(log.shader_errors(), 0);
}

}  // namespace
}  // namespace themes
