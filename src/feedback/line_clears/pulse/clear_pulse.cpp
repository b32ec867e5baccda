/*
 * Runs one ring pulse at a time on a shader-filled field. play() sets the values that stay fixed
 * for the run, then set_age() gives the shader its age and the field the strips to paint, first at
 * zero and then once per _process(). When the age reaches the lifetime, cancel() hides the node
 * and stops the updates.
 */
#include "feedback/line_clears/pulse/clear_pulse.hpp"

#include "engine/render/control.hpp"
#include "engine/render/shader.hpp"
#include "feedback/line_clears/pulse/pulse_reach.hpp"

namespace line_clears {
namespace {

// The engine's embolden is a fraction of the size; a strength of 2 widens each stem by an
// eighth of the size.
constexpr float kEmbolden = 2.0f / 16.0f;
constexpr float kDefaultWeight = 600.0f;

}  // namespace

std::shared_ptr<engine::Font> ClearPulse::font(float slant) {
  return engine::game_font_variation(kDefaultWeight, slant, kEmbolden);
}

void ClearPulse::_enter_tree() {
  Node2D::_enter_tree();
  // Entering the tree again keeps the field and material made the first time, but still drops a
  // running pulse.
  if (field_ == nullptr) {
    paint_ = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(PULSE_SHADER));
    field_ = make_child<PulseBand>();
    field_->set_mouse_filter(engine::MouseFilter::Ignore);
    field_->set_material(paint_);
  }
  hide();
  set_process(false);
}

void ClearPulse::play(engine::Vector2 center, int line_count, engine::Color accent,
                      engine::Color highlight, int kind, bool whole_board) {
  if (field_ == nullptr) return;  // not in the tree yet
  const PulseRow row = whole_board ? WHOLE_BOARD_ROW : pulse_row(line_count);
  const engine::Vector2 extent = whole_board ? WHOLE_BOARD_FIELD : PULSE_FIELD;
  lifetime_ = whole_board ? WHOLE_BOARD_LIFETIME : PULSE_LIFETIME;
  pulse_age_ = 0.0;
  field_->set_size(extent);
  // The node's origin is the field's top left corner: a centre of (300, 200) puts the 576 x 392
  // field at (12, 4).
  set_position(center - extent / 2.0f);
  paint_->set_shader_parameter("accent", accent);
  paint_->set_shader_parameter("highlight", highlight);
  paint_->set_shader_parameter("kind", kind);
  paint_->set_shader_parameter("strength", row.strength);
  paint_->set_shader_parameter("reach", row.reach);
  paint_->set_shader_parameter("thickness", row.thickness);
  paint_->set_shader_parameter("duration", float(lifetime_));
  paint_->set_shader_parameter("extent", extent);
  row_ = row;
  kind_ = kind;
  // Comes after the field size, lifetime_, row_ and kind_ are set, since the strips are worked out
  // from all four.
  set_age(0.0);
  show();
  set_process(true);
}

void ClearPulse::cancel() {
  hide();
  set_process(false);
}

// The shader and the strips must get the same age, or the strips could cut off part of the ring.
void ClearPulse::set_age(double age) {
  paint_->set_shader_parameter("age", float(age));
  field_->set_strips(pulse_strips(field_->get_size(), pulse_spans(age, lifetime_, row_, kind_)));
}

void ClearPulse::_process(double delta) {
  pulse_age_ += delta;
  set_age(pulse_age_);
  if (pulse_age_ >= lifetime_) cancel();
}

}  // namespace line_clears
