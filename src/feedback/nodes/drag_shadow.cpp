#include "feedback/nodes/drag_shadow.hpp"

#include <algorithm>

#include "engine/render/style_box.hpp"

namespace feedback {

SoftPieceShadow::SoftPieceShadow() : engine::Node2D("SoftPieceShadow") {}

void SoftPieceShadow::configure(const SoftShadowParams& params) {
  params_ = params;
  queue_redraw();
}

void SoftPieceShadow::elevation(float amount) {
  const float h = soft_shadow_height(amount);
  if (h == height_) return;
  height_ = h;
  queue_redraw();
}

void SoftPieceShadow::_draw() {
  // Opaque inside -0.7 s of the rounded square, gone at +1.6 s: a shrunk square feathered
  // over 2.3 s gives the same ramp.
  const float s = 2.1f + (18.0f - 2.1f) * height_;
  const float alpha = soft_shadow_shade(-1e6f, height_);
  for (const engine::Vector2 c : params_.centers) {
    engine::RoundedRectCommand cmd;
    const float half = 35.0f - 0.7f * s;
    cmd.rect = engine::Rect2(c - engine::Vector2(half, half), engine::Vector2(2 * half, 2 * half));
    const float corner = std::max(0.0f, 11.0f - 0.7f * s);
    cmd.radii = {corner, corner, corner, corner};
    cmd.color = params_.receiver.with_alpha(params_.receiver.a * alpha);
    cmd.feather = 2.3f * s;
    draw_rounded_rect(cmd);
  }
}

DragShadow::DragShadow() : engine::Node2D("DragShadow") {
  set_z_index(Z_INDEX);
  hide();
}

bool DragShadow::set_shape(const board::Shape& shape, bool plush, bool jelly, bool clay,
                           engine::Color receiver) {
  if (!model_.set_shape(shape, plush, jelly, clay, receiver)) return false;
  if (clay && clay_cast_ == nullptr) clay_cast_ = make_child<SoftPieceShadow>();
  if (clay_cast_ != nullptr) {
    clay_cast_->set_visible(model_.clay_cast_visible());
    if (model_.clay_cast()) clay_cast_->configure(*model_.clay_cast());
  }
  queue_redraw();
  return true;
}

void DragShadow::_draw() {
  const auto& boxes = model_.boxes();
  const auto& styles = model_.styles();
  for (std::size_t i = 0; i < boxes.size() && i < styles.size(); ++i) {
    engine::StyleBoxFlat style;
    style.bg_color = styles[i].fill;
    style.shadow_color = styles[i].shadow;
    style.shadow_size = styles[i].shadow_size;
    style.corner_radius = styles[i].corners;
    draw_style_box(style, boxes[i]);
  }
}

}  // namespace feedback
