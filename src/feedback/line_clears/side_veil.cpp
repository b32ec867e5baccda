#include "feedback/line_clears/side_veil.hpp"

#include <algorithm>

#include "engine/render/shader.hpp"

namespace line_clears {

SideVeil::SideVeil() : engine::Node2D("veil") {
  paint_ = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(SIDE_VEIL_SHADER));
  paint_->set_unshaded(true);
  set_material(paint_);
}

void SideVeil::set_screen(const engine::Rect2& screen) {
  set_position(screen.position);
  if (screen.size == screen_.size) return;
  screen_ = screen;
  paint_->set_shader_parameter("size", screen.size);
  queue_redraw();
}

void SideVeil::set_look(engine::Color tint, float strength, float width) {
  paint_->set_shader_parameter("tint", tint);
  paint_->set_shader_parameter("strength", strength);
  paint_->set_shader_parameter("width", width);
  if (width != width_) {
    width_ = width;
    queue_redraw();
  }
}

void SideVeil::_draw() {
  const engine::Vector2 size = screen_.size;
  // A pixel more than the shader can reach, half the screen at most.
  const float strip = std::min(size.x * 0.5f, size.x * width_ + 1.0f);
  if (strip <= 0.0f || size.y <= 0.0f) return;
  draw_rect({{0.0f, 0.0f}, {strip, size.y}}, {1, 1, 1, 1});
  draw_rect({{size.x - strip, 0.0f}, {strip, size.y}}, {1, 1, 1, 1});
}

}  // namespace line_clears
