#include "feedback/nodes/ghost_fill_painter.hpp"

#include "engine/render/style_box.hpp"
#include "feedback/curve_detail.hpp"

namespace feedback {

void paint_ghost_fill(engine::CanvasItem& canvas, const GhostFill& f) {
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

}  // namespace feedback
