/*
 * Works out which parts of the shaken well can stay undrawn, and draws a well's area minus its
 * holes.
 */
#include "themes/stage/clay_well_rect.hpp"

#include <array>

#include "engine/core/rect_parts.hpp"
#include "themes/zudev/materials_2d/clay_art.hpp"

namespace themes {

std::vector<engine::Rect2> floors_shared_by(engine::Vector2 rest, engine::Vector2 corner,
                                            const engine::Transform2D& to_screen) {
  const float scale = to_screen.get_scale().x;
  // Written as a negation so that NaN is turned away along with zero, before the division below.
  if (!(scale > 0.0f)) return {};
  const float inset = 2.0f / scale;
  const std::array<engine::Rect2, 64> resting = ClayArt::hollow_floors(rest);
  const std::array<engine::Rect2, 64> shaken = ClayArt::hollow_floors(corner);
  std::vector<engine::Rect2> shared;
  for (std::size_t i = 0; i < resting.size(); ++i) {
    // The inset comes off every side: at scale 2 it is 1 unit, so a 10-unit overlap keeps 8, and
    // one of 2 or less is dropped.
    const engine::Rect2 both = resting[i].intersection(shaken[i]).grow(-inset);
    if (both.size.x > 0 && both.size.y > 0) shared.push_back(both);
  }
  return shared;
}

void ClayWellRect::_draw() {
  for (const engine::Rect2& part : engine::uncovered_parts(area_, holes_))
    draw_rect(part, engine::Color(1, 1, 1, 1));
}

}  // namespace themes
