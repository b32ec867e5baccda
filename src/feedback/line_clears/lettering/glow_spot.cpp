/*
 * Draws the round lettering glow over a rectangle in two ways. draw_glow_spot stretches the
 * texture, over the full rectangle when small and over a clipped 16-gon when large, and the
 * polygon's points double as texture coordinates. draw_glow_rings needs no texture and rebuilds
 * the falloff from coloured triangles. Both keep their geometry in thread_local storage, so after
 * the first call only positions and colours are worked out again.
 */
#include "feedback/line_clears/lettering/glow_spot.hpp"

#include <array>
#include <cmath>
#include <utility>

namespace line_clears {

namespace {

constexpr int kSides = 16;
// An area in square units, not a side length: a 96 x 96 spot already takes the outline, and so
// does one of 48 x 192.
constexpr float kSmallestOutlined = 96.0f * 96.0f;

// The part of convex `poly` where `inside` holds, `cross` giving the point on a crossing edge.
template <typename Inside, typename Cross>
std::vector<engine::Vector2> clip(const std::vector<engine::Vector2>& poly, Inside inside,
                                  Cross cross) {
  // Walks the edges in order, so the result keeps the winding of `poly`. `cross` runs only where
  // an edge's ends lie on different sides, which keeps the divisors in at_x and at_y from being
  // zero. An empty polygon stays empty.
  std::vector<engine::Vector2> out;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const engine::Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
    if (inside(a)) out.push_back(a);
    if (inside(a) != inside(b)) out.push_back(cross(a, b));
  }
  return out;
}

std::vector<engine::Vector2> clip_to_unit_square(std::vector<engine::Vector2> poly) {
  const auto at_x = [](float x) {
    return [x](engine::Vector2 a, engine::Vector2 b) {
      return engine::Vector2(x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x));
    };
  };
  const auto at_y = [](float y) {
    return [y](engine::Vector2 a, engine::Vector2 b) {
      return engine::Vector2(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y);
    };
  };
  poly = clip(poly, [](engine::Vector2 p) { return p.x >= 0.0f; }, at_x(0.0f));
  poly = clip(poly, [](engine::Vector2 p) { return p.x <= 1.0f; }, at_x(1.0f));
  poly = clip(poly, [](engine::Vector2 p) { return p.y >= 0.0f; }, at_y(0.0f));
  poly = clip(poly, [](engine::Vector2 p) { return p.y <= 1.0f; }, at_y(1.0f));
  return poly;
}

}  // namespace

std::vector<engine::Vector2> glow_spot_outline(int texels) {
  const float pi = 3.14159265358979f;
  // The half-texel-wide rim sits at 0.5, and the polygon's flat sides are pushed out by one texel
  // diagonal. At 168 texels the apothem is 0.5 + 1.4142 / 168, about 0.5084, and the corners lie
  // at about 0.5184. Up to 6 texels the polygon encloses the unit square, so the clip returns the
  // square itself.
  const float apothem = 0.5f + std::sqrt(2.0f) / static_cast<float>(std::max(texels, 1));
  const float corner = apothem / std::cos(pi / kSides);
  std::vector<engine::Vector2> poly;
  for (int i = 0; i < kSides; ++i) {
    // The half step turns flat sides, not corners, towards the four axes; those sides lie just
    // outside the unit square and are what the clip trims.
    const float a = (2.0f * static_cast<float>(i) + 1.0f) * pi / kSides;
    poly.emplace_back(0.5f + corner * std::cos(a), 0.5f + corner * std::sin(a));
  }
  return clip_to_unit_square(std::move(poly));
}

void draw_glow_spot(engine::CanvasItem& item, const std::shared_ptr<engine::Texture>& glow,
                    engine::Vector2 center, engine::Vector2 size, engine::Color tone,
                    float opacity) {
  if (opacity <= 0.0f || !glow) return;
  // A small spot's corners cost the rasteriser less than the outline's extra triangles.
  if (size.x * size.y < kSmallestOutlined) {
    item.draw_texture_rect(glow, engine::Rect2(center - size / 2.0f, size), false,
                           tone.with_alpha(opacity));
    return;
  }
  // Every spot of a frame stretches one of two glows: the last one's outline is kept.
  thread_local int outline_texels = -1;
  thread_local std::vector<engine::Vector2> uvs;
  // The outline depends on the width alone, so two glows of equal width share it. The initial -1
  // makes the first call build it.
  if (outline_texels != glow->width()) {
    outline_texels = glow->width();
    uvs = glow_spot_outline(outline_texels);
  }
  std::vector<engine::Vector2> points;
  std::vector<int> fan;
  points.reserve(uvs.size());
  const engine::Vector2 origin = center - size / 2.0f;
  // The same uv places the point and reads the texture, so the two must stay in step, index for
  // index.
  for (const engine::Vector2 uv : uvs) points.push_back(origin + uv * size);
  // A fan from point 0 covers the outline only because it is convex; 16 points give 14 triangles.
  for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) fan.insert(fan.end(), {0, i, i + 1});
  const engine::Color color[1] = {tone.with_alpha(opacity)};
  item.draw_mesh(points, uvs, color, fan, glow);
}

void draw_glow_rings(engine::CanvasItem& item, engine::Vector2 center, engine::Vector2 size,
                     engine::Color tone, float opacity) {
  if (opacity <= 0.0f) return;
  // The glow's stops: its share of the radius and its alpha there.
  constexpr std::array<std::pair<float, float>, 3> kRings = {
      {{0.23f, 0.58f}, {0.58f, 0.16f}, {1.0f, 0.0f}}};
  constexpr int n = GLOW_RING_SIDES;
  thread_local std::vector<engine::Vector2> corners;  // the unit circle's, once
  thread_local std::vector<int> indices;
  // `indices` is filled together with `corners`, so this one test guards both.
  if (corners.empty()) {
    const float pi = 3.14159265358979f;
    for (int i = 0; i < n; ++i) {
      const float a = 2.0f * pi * static_cast<float>(i) / n;
      corners.emplace_back(std::cos(a), std::sin(a));
    }
    // The centre is point 0, ring k's corner i is point 1 + k n + i.
    for (int i = 0; i < n; ++i) indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % n});
    for (int k = 0; k + 1 < static_cast<int>(kRings.size()); ++k) {
      for (int i = 0; i < n; ++i) {
        // Each gap between ring k and ring k + 1 is split into two triangles, the modulo closing
        // the ring. With k = 0 and i = 15, a is 16 and b is 1, giving (16, 32, 17) and (16, 17,
        // 1).
        const int a = 1 + k * n + i, b = 1 + k * n + (i + 1) % n;
        indices.insert(indices.end(), {a, a + n, b + n, a, b + n, b});
      }
    }
  }
  std::vector<engine::Vector2> points;
  std::vector<engine::Color> colors;
  points.reserve(1 + kRings.size() * n);
  colors.reserve(points.capacity());
  const engine::Vector2 half = size / 2.0f;
  points.push_back(center);
  colors.push_back(tone.with_alpha(opacity));
  // Points must be added ring by ring, inner first, to match the cached indices: 1 + 3 x 16 = 49
  // in all. At opacity 0.5 the rings get alpha 0.29, 0.08 and 0.
  for (const auto& [share, alpha] : kRings) {
    for (const engine::Vector2 c : corners) {
      points.push_back(center + engine::Vector2(c.x * half.x, c.y * half.y) * share);
      colors.push_back(tone.with_alpha(opacity * alpha));
    }
  }
  item.draw_mesh(points, {}, colors, indices);
}

}  // namespace line_clears
