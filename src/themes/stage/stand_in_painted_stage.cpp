/*
 * Paints a vertical gradient over the control's whole rectangle as one four-cornered polygon, from
 * two tints kept between draws.
 */
#include "themes/stage/stand_in_painted_stage.hpp"

#include <array>

namespace themes {

StandInPaintedStage::StandInPaintedStage() : engine::Control("StandInPaintedStage") {
  set_mouse_filter(engine::MouseFilter::Ignore);
}

void StandInPaintedStage::set_tints(engine::Color top, engine::Color bottom) {
  // Setting the same tints again queues no redraw.
  if (top == top_ && bottom == bottom_) return;
  top_ = top;
  bottom_ = bottom;
  queue_redraw();
}

void StandInPaintedStage::_draw() {
  const engine::Vector2 s = get_size();
  const std::array<engine::Vector2, 4> points{engine::Vector2{0, 0}, engine::Vector2{s.x, 0}, s,
                                              engine::Vector2{0, s.y}};
  // Matched to the points by index, clockwise from the top left: reorder both together.
  const std::array<engine::Color, 4> colors{top_, top_, bottom_, bottom_};
  draw_polygon(points, colors);
}

}  // namespace themes
