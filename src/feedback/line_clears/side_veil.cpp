#include "feedback/line_clears/side_veil.hpp"

#include <algorithm>

#include "engine/render/shader.hpp"

namespace line_clears {

float veil_rise(float t) {
  float rise = -1.2324249f;
  for (const float c : {3.7334727f, -5.3763540f, 3.7487259f, 1.8668201f, -3.7341970f, -0.0060414f,
                        1.0000570f})
    rise = rise * t + c;
  return t < 1.0f ? std::clamp(rise, 0.0f, 1.0f) : 0.0f;
}

float veil_reach(float alpha) {
  // Below 0.4 of a level: the polynomial's own error stays under the rest of the half level.
  constexpr float kUnseen = 0.4f / 255.0f;
  if (alpha * veil_rise(0.0f) < kUnseen) return 0.0f;
  float lo = 0.0f, hi = 1.0f;  // the rise falls with t: seen at lo, unseen from hi on
  for (int i = 0; i < 16; ++i) {
    const float mid = 0.5f * (lo + hi);
    (alpha * veil_rise(mid) < kUnseen ? hi : lo) = mid;
  }
  return hi;
}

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
  const float reach = veil_reach(tint.a * strength);
  if (width != width_ || reach != reach_) {
    width_ = width;
    reach_ = reach;
    queue_redraw();
  }
}

void SideVeil::_draw() {
  const engine::Vector2 size = screen_.size;
  // A pixel more than the shader can reach, half the screen at most.
  const float strip = std::min(size.x * 0.5f, size.x * width_ * reach_ + 1.0f);
  if (reach_ <= 0.0f || strip <= 0.0f || size.y <= 0.0f) return;
  draw_rect({{0.0f, 0.0f}, {strip, size.y}}, {1, 1, 1, 1});
  draw_rect({{size.x - strip, 0.0f}, {strip, size.y}}, {1, 1, 1, 1});
}

}  // namespace line_clears
