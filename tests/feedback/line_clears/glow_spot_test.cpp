// The soft spots draw only the glow's round middle: what they leave out must read as nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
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

// The rings stand in for the glow's texture: at every texel's centre their alpha, as the
// rasteriser interpolates it over their triangles, is the texel's within four levels at full
// opacity, and the texels outside them are all but clear.
TEST(GlowSpot, TheRingsFollowTheGlowsFalloff) {
  engine::Node2D item;
  draw_glow_rings(item, {0.5f, 0.5f}, {1.0f, 1.0f}, {1, 0, 0, 1}, 1.0f);
  draw_glow_rings(item, {0.5f, 0.5f}, {1.0f, 1.0f}, {1, 0, 0, 1}, 0.0f);
  ASSERT_EQ(item.draw_commands().size(), 1u);
  const auto* mesh = std::get_if<engine::MeshCommand>(&item.draw_commands()[0].body);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->texture, nullptr);
  ASSERT_EQ(mesh->colors.size(), mesh->points.size());
  EXPECT_EQ(mesh->indices.size(), std::size_t(3 * 5 * GLOW_RING_SIDES));
  const engine::Image& image = lettering_glow()->image();
  float worst_inside = 0.0f, worst_outside = 0.0f;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Vector2 c((float(x) + 0.5f) / float(image.width),
                      (float(y) + 0.5f) / float(image.height));
      const float texel =
          image.pixels[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4 + 3] /
          255.0f;
      std::optional<float> alpha;
      for (std::size_t t = 0; t + 2 < mesh->indices.size() && !alpha; t += 3) {
        const int i[3] = {mesh->indices[t], mesh->indices[t + 1], mesh->indices[t + 2]};
        const Vector2 a = mesh->points[std::size_t(i[0])], b = mesh->points[std::size_t(i[1])],
                      d = mesh->points[std::size_t(i[2])];
        const float area = (b - a).cross(d - a);
        const float u = (b - c).cross(d - c) / area, v = (d - c).cross(a - c) / area,
                    w = 1.0f - u - v;
        if (u < -1e-6f || v < -1e-6f || w < -1e-6f) continue;
        alpha = u * mesh->colors[std::size_t(i[0])].a + v * mesh->colors[std::size_t(i[1])].a +
                w * mesh->colors[std::size_t(i[2])].a;
      }
      if (alpha) {
        worst_inside = std::max(worst_inside, std::abs(*alpha - texel));
      } else {
        worst_outside = std::max(worst_outside, texel);
      }
    }
  }
  EXPECT_LE(worst_inside, 4.0f / 255.0f) << "the chords sag between the corners";
  EXPECT_LE(worst_outside, 2.0f / 255.0f) << "the rim's sliver beyond the outer ring";
}

}  // namespace
}  // namespace line_clears
