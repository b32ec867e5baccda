#include "themes/art/bleistift/drawn_extent.hpp"

#include <algorithm>
#include <optional>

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
    const std::optional<engine::PixelRect> ink = engine::ink_bounds(atlas, r, channels);
    if (!ink) {
      out[std::size_t(cell)] = engine::Rect2{0.5f, 0.5f, 0.0f, 0.0f};
      continue;
    }
    const int x0 = ink->x - r.x, y0 = ink->y - r.y;
    const int x1 = x0 + ink->width - 1, y1 = y0 + ink->height - 1;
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
  return a.merge(b);
}

}  // namespace themes
