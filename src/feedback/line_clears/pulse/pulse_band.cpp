/*
 * Holds the strips to paint, redraws only when they change, and fills each with the field's
 * colour.
 */
#include "feedback/line_clears/pulse/pulse_band.hpp"

namespace line_clears {

void PulseBand::set_strips(std::vector<engine::Rect2> strips) {
  if (strips == strips_) return;
  strips_ = std::move(strips);
  queue_redraw();
}

void PulseBand::_draw() {
  for (const engine::Rect2& strip : strips_) draw_rect(strip, get_color());
}

}  // namespace line_clears
