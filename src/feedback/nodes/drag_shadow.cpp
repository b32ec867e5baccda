#include "feedback/nodes/drag_shadow.hpp"

#include <vector>

#include "engine/render/style_box.hpp"

namespace feedback {

namespace {

constexpr const char* SHADER_PATH = "feedback/soft_piece_shadow";

}  // namespace

SoftPieceShadow::SoftPieceShadow() : engine::Node2D("SoftPieceShadow") {
  // All instances share one program (the load is cached); the values are per instance.
  material_ = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(SHADER_PATH));
  material_->set_shader_parameter("height", height_);
  set_material(material_);
}

void SoftPieceShadow::configure(const SoftShadowParams& params) {
  params_ = params;
  std::vector<engine::Vector2> centers = params.centers;
  centers.resize(SOFT_SHADOW_MAX_CELLS);
  material_->set_shader_parameter("centers", centers);
  material_->set_shader_parameter("count", params.count);
  material_->set_shader_parameter("receiver", params.receiver);
  queue_redraw();
}

void SoftPieceShadow::elevation(float amount) {
  const float h = soft_shadow_height(amount);
  if (h == height_) return;
  height_ = h;
  material_->set_shader_parameter("height", height_);
  queue_redraw();  // the cover grows with the blur
}

void SoftPieceShadow::_draw() {
  if (params_.count == 0) return;
  // Without its shader file the shadow falls back to plain squares at the resting shade.
  if (!material_->get_shader()->is_valid()) {
    const engine::Color plain = params_.receiver.with_alpha(params_.receiver.a * 0.30f);
    for (const engine::Vector2 c : params_.centers)
      draw_rounded_rect(engine::Rect2(c - engine::Vector2(35, 35), engine::Vector2(70, 70)),
                        {11, 11, 11, 11}, plain);
    return;
  }
  // The shader reads only the opacity (the inherited fade) from the vertex colour.
  const engine::Color color = params_.receiver.with_alpha(1.0f);
  for (const engine::Rect2& r : soft_shadow_cover(params_.centers, height_)) draw_rect(r, color);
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
    // The shadow goes on a box of its own, in the same order, to take its own corner chords.
    engine::StyleBoxFlat shadow;
    shadow.draw_center = false;
    shadow.shadow_color = styles[i].shadow;
    shadow.shadow_size = styles[i].shadow_size;
    shadow.corner_radius = styles[i].corners;
    shadow.corner_detail = styles[i].shadow_chords;
    draw_style_box(shadow, boxes[i]);
    engine::StyleBoxFlat fill;
    fill.bg_color = styles[i].fill;
    fill.corner_radius = styles[i].corners;
    draw_style_box(fill, boxes[i]);
  }
}

}  // namespace feedback
