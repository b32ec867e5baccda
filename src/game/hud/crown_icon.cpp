/*
 * Draws a crown in a single colour, either from a tinted texture or from a polygon, a band and
 * three balls that scale with the control. The setters request a redraw only when the value
 * changes, so repeating one costs nothing, and _draw prefers the texture while one is held.
 */
#include "game/hud/crown_icon.hpp"

#include <algorithm>
#include <array>

namespace game {

CrownIcon::CrownIcon() {
  set_name("Crown");
  set_mouse_filter(engine::MouseFilter::Ignore);
}

void CrownIcon::set_color(engine::Color color) {
  if (color == color_) return;
  color_ = color;
  queue_redraw();
}

void CrownIcon::set_drawn_crown(std::shared_ptr<engine::Texture> image) {
  if (image == drawn_crown_) return;
  drawn_crown_ = std::move(image);
  queue_redraw();
}

void CrownIcon::_draw() {
  const engine::Vector2 s = get_size();
  if (drawn_crown_) {
    // Square art centred in the icon's box.
    const float side = std::min(s.x, s.y);
    draw_texture_rect(drawn_crown_, engine::Rect2((s - engine::Vector2(side, side)) * 0.5f,
                                                  {side, side}),
                      false, color_);
    return;
  }
  auto at = [s](float x, float y) { return engine::Vector2(x * s.x, y * s.y); };
  // Three points over a band, in fractions of the icon's box.
  const std::array<engine::Vector2, 7> crown{at(0.08f, 0.30f), at(0.30f, 0.55f), at(0.50f, 0.18f),
                                             at(0.70f, 0.55f), at(0.92f, 0.30f), at(0.84f, 0.78f),
                                             at(0.16f, 0.78f)};
  draw_colored_polygon(crown, color_);
  draw_rect({at(0.16f, 0.84f), at(0.68f, 0.08f)}, color_);
  for (float x : {0.08f, 0.50f, 0.92f}) {
    // The middle ball sits higher, over the taller point. The radius follows the width alone, so
    // the balls stay round in a box that is not square.
    draw_circle(at(x, x == 0.50f ? 0.14f : 0.26f), 0.07f * s.x, color_, true, -1, true);
  }
}

}  // namespace game
