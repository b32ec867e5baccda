/*
 * Lights the rows and columns a held piece would complete. CompletionGlows places 16 LineGlow
 * nodes under a parent, lines them up with the board and, from a CompletionPreview, picks which
 * show and in what colour and strength. A glow passes those values to its shader as parameters and
 * advances its own clock while visible; line_glow_pixel computes the colour of a single point on
 * the CPU from the same kinds of values.
 */
#include "game/tiles/line_glow.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float LINE_CORNER = 6.0f;

float smoothstep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

float gauss(float x) {
  return std::exp(-x * x);
}

}  // namespace

engine::Color line_glow_pixel(engine::Vector2 p, engine::Vector2 line_size, bool horizontal,
                              engine::Color color, float strength, float time) {
  const engine::Vector2 half = line_size * 0.5f;
  // Signed distance to the line's rounded rectangle: negative inside, 0 on the edge, positive
  // outside. For a 590 by 72 row, the point (295, -24) gives q = (-289, 30), so d = 30 + 0 - 6 =
  // 24.
  const engine::Vector2 q = (p - half).abs() - (half - engine::Vector2(LINE_CORNER, LINE_CORNER));
  const float d = engine::Vector2(std::max(q.x, 0.0f), std::max(q.y, 0.0f)).length() +
                  std::min(std::max(q.x, q.y), 0.0f) - LINE_CORNER;
  const float o = std::max(d, 0.0f);
  // Reaches 0 at GLOW_PADDING from the edge, so the halo has faded out by the border of the node's
  // own rectangle.
  const float f = std::max(1.0f - o / GLOW_PADDING, 0.0f);
  const float halo =
      (0.60f * std::pow(f, 1.55f) + 0.14f * std::exp(-o / 26.0f) * f) * smoothstep(-3.0f, 2.0f, d);
  const float rim = 0.30f * gauss(d / 4.8f);
  const float inner = 0.055f * (1.0f - smoothstep(-10.0f, 3.0f, d));
  const float along = horizontal ? p.x : p.y;
  const float length = horizontal ? line_size.x : line_size.y;
  // The glint starts 65 units before the line and leaves 65 past its end, so the jump back happens
  // where it is faint. A 590 line takes 720 / 230, about 3.1 seconds, for a pass.
  const float centre = std::fmod(time * GLOW_SWEEP_SPEED, length + 130.0f) - 65.0f;
  const float glint = gauss((along - centre) / 36.0f);
  const float hot = gauss(d / 5.5f);
  const float pulse = 0.90f + 0.10f * std::sin(time * GLOW_PULSE_SPEED);
  const float alpha =
      std::clamp((halo + rim + inner + glint * hot * 0.38f) * pulse * strength, 0.0f, 1.0f);
  return color.lerp({1, 1, 1, 1}, 0.55f * glint).with_alpha(alpha);
}

LineGlow::LineGlow(engine::Rect2 line, bool horizontal) : horizontal_(horizontal) {
  set_name(horizontal ? "RowGlow" : "ColumnGlow");
  set_mouse_filter(engine::MouseFilter::Ignore);
  set_z_index(Z_PREVIEW_GLOW);
  // One program for all 16 glows (the load is cached); each glow holds its own values.
  material_ = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(LINE_GLOW_SHADER));
  material_->set_blend_mode(engine::BlendMode::Add);
  material_->set_unshaded(true);
  material_->set_shader_parameter("padding", GLOW_PADDING);
  material_->set_shader_parameter("sweep_speed", GLOW_SWEEP_SPEED);
  material_->set_shader_parameter("pulse_speed", GLOW_PULSE_SPEED);
  material_->set_shader_parameter("horizontal", horizontal ? 1.0f : 0.0f);
  // Written directly because set_glow_color and set_strength return early when the value equals
  // the field, so the starting values would not reach the shader through them.
  material_->set_shader_parameter("glow_color", color_);
  material_->set_shader_parameter("strength", strength_);
  material_->set_shader_parameter("time", 0.0f);
  set_material(material_);
  // set_line writes to the material, so it must come after the material is made.
  set_line(line);
  hide();
}

void LineGlow::set_line(engine::Rect2 line) {
  line_ = line;
  // The node reaches past the line by the padding on all sides to leave room for the halo: a 590
  // by 72 row gets a 734 by 216 node.
  set_position(line.position - engine::Vector2(GLOW_PADDING, GLOW_PADDING));
  set_size(line.size + engine::Vector2(2 * GLOW_PADDING, 2 * GLOW_PADDING));
  material_->set_shader_parameter("line_size", line.size);
  queue_redraw();
}

void LineGlow::set_glow_color(engine::Color color) {
  if (color == color_) return;
  color_ = color;
  material_->set_shader_parameter("glow_color", color_);
  queue_redraw();
}

void LineGlow::set_strength(float strength) {
  if (strength == strength_) return;
  strength_ = strength;
  material_->set_shader_parameter("strength", strength_);
  queue_redraw();
}

void LineGlow::set_time(double seconds) {
  time_ = seconds;
  // No redraw is queued, since nothing in _draw depends on the time.
  material_->set_shader_parameter("time", static_cast<float>(time_));
}

void LineGlow::_process(double delta) {
  // A hidden glow's clock stands still and goes on from there when it is shown again.
  if (!is_visible()) return;
  set_time(time_ + delta);
}

void LineGlow::_draw() {
  if (!material_->get_shader()->is_valid()) {
    // Without its shader file the glow falls back to a plain rim around the line.
    engine::RoundedRectCommand rim;
    rim.rect = engine::Rect2({GLOW_PADDING, GLOW_PADDING}, line_.size).grow(3.0f);
    // Radius 9 is LINE_CORNER plus the 3 the rectangle was grown by, which keeps the corners
    // concentric with the line's.
    rim.radii = {9, 9, 9, 9};
    rim.color = rim.inner_color = color_.with_alpha(0.75f * strength_);
    rim.border = {3, 3, 3, 3};
    draw_rounded_rect(rim);
    return;
  }
  // Clear vertex colour: the shader ignores it, and an unusable program then adds nothing.
  draw_rect(engine::Rect2({}, get_size()), color_.with_alpha(0.0f));
}

// The parent owns the glows; the arrays hold plain pointers, valid only while the parent keeps
// those nodes.
CompletionGlows::CompletionGlows(engine::Node& parent) {
  for (int i = 0; i < 8; ++i) {
    // A step of 74 is a 72 cell and a gap of 2, so eight cells span 7 * 74 + 72 = 590.
    const float at = 74.0f * static_cast<float>(i);
    row_glows_[static_cast<std::size_t>(i)] =
        parent.add_child(std::make_unique<LineGlow>(engine::Rect2(0, at, 590, 72), true));
    column_glows_[static_cast<std::size_t>(i)] =
        parent.add_child(std::make_unique<LineGlow>(engine::Rect2(at, 0, 72, 590), false));
  }
}

void CompletionGlows::set_board_origin(engine::Vector2 origin) {
  for (int i = 0; i < 8; ++i) {
    const float at = 74.0f * static_cast<float>(i);
    row_glows_[static_cast<std::size_t>(i)]->set_line({origin + engine::Vector2(0, at), {590, 72}});
    column_glows_[static_cast<std::size_t>(i)]->set_line(
        {origin + engine::Vector2(at, 0), {72, 590}});
  }
}

// A preview that is not valid hides all glows, because compute_completion_preview leaves its
// visibility flags false.
void CompletionGlows::apply(const CompletionPreview& preview, engine::Color held_color,
                            const TileLook& look) {
  // The relief look marks the cells themselves.
  if (look.toybox || look.relief) {
    hide_all();
    return;
  }
  const engine::Color color = held_color.lightened(0.22f);
  for (int i = 0; i < 8; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    for (auto [glow, visible] : {std::pair{row_glows_[k], preview.row_glow_visible[k]},
                                 std::pair{column_glows_[k], preview.column_glow_visible[k]}}) {
      // A glow that is being hidden keeps its old colour, which saves a parameter write and a
      // redraw.
      if (visible) glow->set_glow_color(color);
      glow->set_visible(visible);
      if (!look.is_lumen()) glow->set_strength(preview.glow_strength);
    }
  }
}

void CompletionGlows::hide_all() {
  for (LineGlow* glow : row_glows_) glow->hide();
  for (LineGlow* glow : column_glows_) glow->hide();
}

}  // namespace game
