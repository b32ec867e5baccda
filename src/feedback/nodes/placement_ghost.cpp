#include "feedback/nodes/placement_ghost.hpp"

#include "engine/render/style_box.hpp"
#include "feedback/curve_detail.hpp"
#include "feedback/nodes/flower_stamp.hpp"

namespace feedback {

namespace {

void paint_fill(engine::CanvasItem& canvas, const GhostFill& f) {
  engine::StyleBoxFlat style;
  style.set_corner_radius_all(f.corner);
  style.shadow_color = f.shadow_color;
  style.shadow_size = f.shadow_size;
  style.shadow_offset = f.shadow_offset;
  // A shadow under a see-through fill goes on a box of its own (the same drawing, in the same
  // order): its soft edge needs fewer corner chords than the fill's crisp one.
  const bool see_through = !f.draw_center || f.color.a < 1.0f;
  if (see_through && f.shadow_size > 0.0f && f.shadow_color.a > 0.0f) {
    style.draw_center = false;
    style.corner_detail = shadow_corner_chords(f.corner, f.shadow_size, f.shadow_color.a);
    canvas.draw_style_box(style, f.rect);
    style.shadow_size = 0.0f;
    style.corner_detail = 0;
  }
  style.bg_color = f.color;
  style.draw_center = f.draw_center;
  style.set_border_width_all(f.border);
  style.border_color = f.color;
  canvas.draw_style_box(style, f.rect);
}

}  // namespace

PlacementGhost::PlacementGhost() : engine::Node2D("PlacementGhost") {
  set_z_index(Z_INDEX);
  hide();
  set_process(false);
}

void PlacementGhost::project(const board::Shape& shape, board::Cell target,
                             engine::Vector2 board_origin, engine::Color color) {
  if (!model_.project(shape, target, board_origin, color, look_)) return;
  set_position(model_.projection().anchor);
  show();
  set_process(model_.animating());
  queue_redraw();
}

void PlacementGhost::clear_projection() {
  model_.clear_projection();
  hide();
  set_process(false);
}

void PlacementGhost::_process(double delta) {
  if (!model_.animating()) {
    set_process(false);
    return;
  }
  model_.tick(delta);
  queue_redraw();
}

void PlacementGhost::_draw() {
  if (!model_.visible()) return;
  const GhostProjection& projection = model_.projection();
  const GhostMarks marks = ghost_marks(projection, model_.look(), model_.clock(), get_position());
  if (marks.toybox_projection && toybox_projection_) {
    toybox_projection_(*this, projection.boxes, projection.tint);
  }
  for (const GhostFill& f : marks.fills) paint_fill(*this, f);
  for (const GhostStamp& s : marks.stamps)
    draw_texture_rect(flower_stamp(), s.rect, false, s.color);
  for (const GhostStroke& s : marks.strokes) {
    if (s.points.size() == 2) {
      draw_line(s.points[0], s.points[1], s.color, s.width, true);
    } else {
      draw_polyline(s.points, s.color, s.width, true);
    }
  }
  for (const GhostDisc& d : marks.discs) {
    if (d.soft) {
      draw_soft_spot(d.center, d.radius, d.color);
    } else {
      draw_circle(d.center, d.radius, d.color, true, -1, true);
    }
  }
}

}  // namespace feedback
