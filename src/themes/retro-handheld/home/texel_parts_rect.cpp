/*
 * Draws chosen texel rectangles of a texture where they would fall if the whole picture were
 * stretched over the control.
 */
#include "themes/retro-handheld/home/texel_parts_rect.hpp"

#include <utility>

namespace themes::retro {

void TexelPartsRect::set_parts(std::vector<engine::Rect2> parts) {
  parts_ = std::move(parts);
  queue_redraw();
}

void TexelPartsRect::_draw() {
  const std::shared_ptr<engine::Texture>& texture = get_texture();
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return;
  // A 100-texel-wide texture on a 200-wide control doubles each part's position and size.
  const engine::Vector2 scale =
      get_size() / engine::Vector2(float(texture->width()), float(texture->height()));
  for (const engine::Rect2& part : parts_)
    draw_texture_rect_region(texture, {part.position * scale, part.size * scale}, part);
}

}  // namespace themes::retro
