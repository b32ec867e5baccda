#include "feedback/nodes/placement_ghost.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/geometry.hpp"
#include "feedback/curve_detail.hpp"
#include "feedback/nodes/flower_stamp.hpp"
#include "feedback/nodes/ghost_fill_painter.hpp"

namespace feedback {

namespace {

constexpr const char* CELL_SHADER = "feedback/ghost_cell";

// The looks whose cells the shader draws, by its program's number; -1 for the rest. Vezodarer's
// single box a cell costs the style boxes less than the shader's pixels save.
int cell_program(GhostStyle style) {
  switch (style) {
    case GhostStyle::Lux:
      return 0;
    case GhostStyle::Plush:
      return 1;
    default:
      return -1;
  }
}

// Chords per corner of a crisp fill, as the engine picks them by size on screen (two at least,
// for the shader's sake, where a square corner takes one).
float fill_chords(float corner, float scale) {
  return float(std::max(2, engine::corner_segments_for(corner * scale)));
}

float shadow_chords(const GhostFill& f) {
  return float(shadow_corner_chords(f.corner, f.shadow_size, f.shadow_color.a));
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
  const int program = cell_program(ghost_style_for(model_.look()));
  if (program >= 0 && cells_ == nullptr)
    cells_ = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(CELL_SHADER));
  const bool shaded = program >= 0 && cells_->get_shader() && cells_->get_shader()->is_valid();
  if (shaded) cells_->set_shader_parameter("style", program);
  set_material(shaded ? cells_ : nullptr);
}

bool PlacementGhost::draw_shaded_cells(const GhostMarks& marks) {
  if (get_material() == nullptr || get_material() != cells_) return false;
  const GhostProjection& projection = model_.projection();
  const std::size_t boxes = projection.boxes.size();
  if (boxes == 0 || marks.fills.size() % boxes != 0) return false;
  // The marks come cell by cell, one or two fills each; the shadows' colour is the same for all.
  const std::size_t per_cell = marks.fills.size() / boxes;
  if (per_cell < 1 || per_cell > 2) return false;
  const GhostFill& outer = marks.fills[0];
  const GhostFill& inner = marks.fills[per_cell - 1];
  const float scale = get_global_transform_with_canvas().length_scale();
  cells_->set_shader_parameter("shadow_tint", outer.shadow_color);
  cells_->set_shader_parameter("fill_alpha",
                               engine::Vector2(outer.color.a, per_cell > 1 ? inner.color.a : 0));
  cells_->set_shader_parameter("fill_chords", engine::Vector2(fill_chords(outer.corner, scale),
                                                              fill_chords(inner.corner, scale)));
  cells_->set_shader_parameter("shadow_chords",
                               engine::Vector2(shadow_chords(outer), shadow_chords(inner)));
  // The quad holds the cell and the reach of its shadows past it, with a unit to spare.
  float reach = 0.0f;
  for (std::size_t k = 0; k < per_cell; ++k) {
    const GhostFill& f = marks.fills[k];
    reach = std::max(reach, 0.5f * f.shadow_size - (projection.boxes[0].size.x - f.rect.size.x) / 2);
  }
  for (std::size_t i = 0; i < boxes; ++i) {
    const engine::Rect2 quad = projection.boxes[i].grow(reach + 1.0f);
    const engine::Vector2 c = projection.boxes[i].get_center();
    const std::array<engine::Vector2, 4> points{
        quad.position, engine::Vector2(quad.end().x, quad.position.y), quad.end(),
        engine::Vector2(quad.position.x, quad.end().y)};
    std::array<engine::Vector2, 4> from_centre;
    for (std::size_t k = 0; k < 4; ++k) from_centre[k] = points[k] - c;
    // The outer fill's colour is the cell's tint; its opacity comes as a parameter.
    const engine::Color tint = marks.fills[i * per_cell].color.with_alpha(1.0f);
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
  if (draw_shaded_cells(marks)) return;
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
