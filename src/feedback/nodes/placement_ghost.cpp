#include "feedback/nodes/placement_ghost.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "feedback/curve_detail.hpp"
#include "feedback/nodes/flower_stamp.hpp"
#include "feedback/nodes/ghost_fill_painter.hpp"

namespace feedback {

namespace {

constexpr const char* LUX_CELL_SHADER = "feedback/lux_ghost_cell";
// The shader's quad: the cell and the reach of its outer shadow (4 units), with a unit to spare.
constexpr float LUX_CELL_REACH = 5.0f;
// What the glass looks' marks are made of, as the shader draws them.
constexpr float LUX_CORNER = 12.0f;
constexpr float LUX_FEATHER = 12.0f;
constexpr float LUX_ALPHA = 0.24f;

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
  choose_cell_shader();
  show();
  set_process(model_.animating());
  queue_redraw();
}

void PlacementGhost::clear_projection() {
  model_.clear_projection();
  hide();
  set_process(false);
}

void PlacementGhost::choose_cell_shader() {
  const bool lux = ghost_style_for(model_.look()) == GhostStyle::Lux;
  if (lux && lux_cells_ == nullptr)
    lux_cells_ = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(LUX_CELL_SHADER));
  const bool shaded = lux && lux_cells_->get_shader() && lux_cells_->get_shader()->is_valid();
  set_material(shaded ? lux_cells_ : nullptr);
}

bool PlacementGhost::draw_lux_cells(const GhostMarks& marks) {
  if (get_material() == nullptr || get_material() != lux_cells_) return false;
  const GhostProjection& projection = model_.projection();
  if (marks.fills.size() != 2 * projection.boxes.size()) return false;
  const float pulse = ghost_pulse(model_.clock());
  lux_cells_->set_shader_parameter("pulse", pulse);
  // The chords the style boxes would take: the fill's by its size on screen, the shadow's by
  // its ramp and opacity.
  const float scale = std::sqrt(std::fabs(get_global_transform_with_canvas().determinant()));
  lux_cells_->set_shader_parameter(
      "fill_chords", float(std::clamp(int(std::ceil(LUX_CORNER * scale / 3.0f)), 2, 16)));
  const float shadow_alpha = projection.tint.a * LUX_ALPHA * pulse;
  lux_cells_->set_shader_parameter(
      "shadow_chords", float(shadow_corner_chords(LUX_CORNER, LUX_FEATHER, shadow_alpha)));
  lux_cells_->set_shader_parameter(
      "shadow_tint", engine::ShaderVec3{projection.tint.r, projection.tint.g, projection.tint.b});
  for (std::size_t i = 0; i < projection.boxes.size(); ++i) {
    const engine::Rect2 quad = projection.boxes[i].grow(LUX_CELL_REACH);
    const engine::Vector2 c = projection.boxes[i].get_center();
    const std::array<engine::Vector2, 4> points{
        quad.position, engine::Vector2(quad.end().x, quad.position.y), quad.end(),
        engine::Vector2(quad.position.x, quad.end().y)};
    std::array<engine::Vector2, 4> from_centre;
    for (std::size_t k = 0; k < 4; ++k) from_centre[k] = points[k] - c;
    // The outer fill's colour is the cell's tint; the shader fades it with the pulse.
    const engine::Color tint = marks.fills[2 * i].color.with_alpha(1.0f);
    draw_polygon(points, std::array<engine::Color, 1>{tint}, from_centre);
  }
  return true;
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
  if (marks.style == GhostStyle::Lux && draw_lux_cells(marks)) return;
  for (const GhostFill& f : marks.fills) paint_ghost_fill(*this, f);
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
