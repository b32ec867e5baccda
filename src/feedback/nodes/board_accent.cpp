#include "feedback/nodes/board_accent.hpp"

#include "engine/render/style_box.hpp"

namespace feedback {

BoardAccent::BoardAccent() : engine::Node2D("BoardAccent") {
  set_z_index(Z_INDEX);
  set_process(false);
}

void BoardAccent::celebrate(engine::Color color) {
  model_.celebrate(color);
  set_process(true);
  queue_redraw();
}

void BoardAccent::close_board(engine::Color color) {
  model_.close_board(color);
  set_process(true);
  queue_redraw();
}

void BoardAccent::reset() {
  model_.reset();
  set_process(false);
  queue_redraw();
}

void BoardAccent::set_roundness(int roundness) {
  model_.state().roundness = roundness;
  queue_redraw();
}

void BoardAccent::set_soft(bool soft) {
  model_.state().soft = soft;
  queue_redraw();
}

void BoardAccent::set_tint(engine::Color tint) {
  model_.state().tint = tint;
  queue_redraw();
}

void BoardAccent::_process(double delta) {
  model_.tick(delta);
  queue_redraw();
  if (!model_.animating()) set_process(false);
}

void BoardAccent::_draw() {
  const AccentMarks marks = model_.marks();
  for (const AccentRim& rim : marks.rims) {
    engine::StyleBoxFlat style;
    style.draw_center = false;
    style.set_corner_radius_all(rim.corner);
    style.set_border_width_all(rim.width);
    style.border_color = rim.color;
    style.shadow_size = rim.shadow_size;
    style.shadow_color = rim.shadow_color;
    draw_style_box(style, rim.rect);
  }
  for (const AccentLine& line : marks.lines) {
    draw_line(line.from, line.to, line.color, line.width, true);
  }
  for (const AccentDisc& disc : marks.discs) {
    draw_circle(disc.center, disc.radius, disc.color, true, -1, true);
  }
}

}  // namespace feedback
