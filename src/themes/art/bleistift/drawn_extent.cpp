#include "themes/art/bleistift/drawn_extent.hpp"

#include <algorithm>

#include "engine/imaging/image_region.hpp"

namespace themes {

std::array<engine::Rect2, ATLAS_CELLS> drawn_extents(const engine::Image& atlas,
                                                     std::uint8_t channels) {
  std::array<engine::Rect2, ATLAS_CELLS> out;
  out.fill(engine::Rect2{0.0f, 0.0f, 1.0f, 1.0f});
  if (atlas.format != engine::ImageFormat::Rgba8 ||
      atlas.pixels.size() < std::size_t(atlas.width) * atlas.height * 4) {
    return out;
  }
  for (int cell = 0; cell < ATLAS_CELLS; ++cell) {
    const engine::PixelRect r = engine::grid_cell_rect(atlas.width, atlas.height, 8, 8, cell);
    if (r.width <= 0 || r.height <= 0) continue;
    int x0 = r.width, y0 = r.height, x1 = -1, y1 = -1;
    for (int y = 0; y < r.height; ++y) {
      const std::uint8_t* row = atlas.pixels.data() + (std::size_t(r.y + y) * atlas.width + r.x) * 4;
      for (int x = 0; x < r.width; ++x) {
        const std::uint8_t* p = row + x * 4;
        const bool inked = ((channels & 1) && p[0]) || ((channels & 2) && p[1]) ||
                           ((channels & 4) && p[2]) || ((channels & 8) && p[3]);
        if (!inked) continue;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
    if (x1 < 0) {
      out[std::size_t(cell)] = engine::Rect2{0.5f, 0.5f, 0.0f, 0.0f};
      continue;
    }
    // A pixel samples at u * size; bilinear reads the texels within half a texel of that
    // point. A texel and a half of margin each side also covers the rounding of the quad's
    // edges.
    const float w = float(r.width), h = float(r.height);
    const float u0 = std::max(0.0f, (float(x0) - 1.5f) / w);
    const float v0 = std::max(0.0f, (float(y0) - 1.5f) / h);
    const float u1 = std::min(1.0f, (float(x1) + 2.5f) / w);
    const float v1 = std::min(1.0f, (float(y1) + 2.5f) / h);
    out[std::size_t(cell)] = engine::Rect2{u0, v0, u1 - u0, v1 - v0};
  }
  return out;
}

engine::Rect2 extent_union(const engine::Rect2& a, const engine::Rect2& b) {
  if (!a.has_area()) return b;
  if (!b.has_area()) return a;
  const engine::Vector2 lo{std::min(a.position.x, b.position.x), std::min(a.position.y, b.position.y)};
  const engine::Vector2 hi{std::max(a.end().x, b.end().x), std::max(a.end().y, b.end().y)};
  return engine::Rect2{lo, hi - lo};
}

}  // namespace themes
