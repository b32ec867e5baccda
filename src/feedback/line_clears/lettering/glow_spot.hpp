#pragma once
// A soft spot of the chain: the lettering glow stretched over a rectangle of `size` centred on
// `center`, in `tone` at `opacity` (the tone's own alpha is not used); nothing at opacity 0.

#include <memory>

#include "engine/render/canvas_item.hpp"

namespace line_clears {

inline void draw_glow_spot(engine::CanvasItem& item, const std::shared_ptr<engine::Texture>& glow,
                           engine::Vector2 center, engine::Vector2 size, engine::Color tone,
                           float opacity) {
  if (opacity <= 0.0f || !glow) return;
  item.draw_texture_rect(glow, engine::Rect2(center - size / 2.0f, size), false,
                         tone.with_alpha(opacity));
}

}  // namespace line_clears
