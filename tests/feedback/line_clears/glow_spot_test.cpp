// The soft spots draw only the glow's round middle: what they leave out must read as nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "feedback/line_clears/felt/felt_glow.hpp"
#include "feedback/line_clears/lettering/glow_spot.hpp"
#include "feedback/line_clears/lettering/lettering_glow.hpp"

namespace line_clears {
namespace {

using engine::Vector2;

// Whether `p` is inside convex `outline` (either winding), its edges included.
bool inside(const std::vector<Vector2>& outline, Vector2 p) {
  bool left = false, right = false;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
    const float side = (b - a).cross(p - a);
    left = left || side > 1e-6f;
    right = right || side < -1e-6f;
  }
  return !(left && right);
}

TEST(GlowSpot, EveryTexelALinearReadOutsideTheOutlineCanReachIsClear) {
  const std::shared_ptr<engine::Texture> glows[] = {lettering_glow(), felt::felt_glow()};
  for (const std::shared_ptr<engine::Texture>& glow : glows) {
    const engine::Image& image = glow->image();
    const std::vector<Vector2> outline = glow_spot_outline(image.width);
    ASSERT_GE(outline.size(), 16u);
    for (const Vector2 p : outline) {
      EXPECT_GE(std::min(p.x, p.y), 0.0f);
      EXPECT_LE(std::max(p.x, p.y), 1.0f);
    }
    // A read anywhere within a texel of a texel's centre may blend it in: every such point of
    // the spot's rectangle must lie in the outline for a texel with any alpha.
    const float step = 1.0f / float(image.width);
    int lit = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const unsigned char alpha =
            image.pixels[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4 + 3];
        if (alpha == 0) continue;
        ++lit;
        const Vector2 c((float(x) + 0.5f) * step, (float(y) + 0.5f) * step);
        for (const Vector2 d : {Vector2(-1, -1), Vector2(1, -1), Vector2(1, 1), Vector2(-1, 1)}) {
          const Vector2 reach = c + d * step;
          const Vector2 p(std::clamp(reach.x, 0.0f, 1.0f), std::clamp(reach.y, 0.0f, 1.0f));
          EXPECT_TRUE(inside(outline, p))
              << image.width << " texels: (" << x << ", " << y << ") alpha " << int(alpha);
        }
      }
    }
    EXPECT_GT(lit, image.width * image.height / 2);
  }
}

TEST(GlowSpot, ItDrawsTheOutlineWithTheRectanglesMapping) {
  engine::Node2D item;
  const std::shared_ptr<engine::Texture> glow = lettering_glow();
  draw_glow_spot(item, glow, {100.0f, 50.0f}, {400.0f, 200.0f}, {1, 0, 0, 1}, 0.5f);
  draw_glow_spot(item, glow, {100.0f, 50.0f}, {400.0f, 200.0f}, {1, 0, 0, 1}, 0.0f);
  ASSERT_EQ(item.draw_commands().size(), 1u);
  const auto* mesh = std::get_if<engine::MeshCommand>(&item.draw_commands()[0].body);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->texture, glow);
  EXPECT_EQ(mesh->indices.size(), 3 * (mesh->points.size() - 2));
  ASSERT_EQ(mesh->points.size(), mesh->uvs.size());
  for (std::size_t i = 0; i < mesh->points.size(); ++i) {
    EXPECT_NEAR(mesh->points[i].x, -100.0f + 400.0f * mesh->uvs[i].x, 1e-4f);
    EXPECT_NEAR(mesh->points[i].y, -50.0f + 200.0f * mesh->uvs[i].y, 1e-4f);
  }
  EXPECT_FLOAT_EQ(mesh->colors.at(0).a, 0.5f);
}

}  // namespace
}  // namespace line_clears
