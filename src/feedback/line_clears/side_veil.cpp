#include "feedback/line_clears/side_veil.hpp"

#include <algorithm>
#include <array>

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
  queue_redraw();
}

void SideVeil::set_look(engine::Color tint, float strength, float width) {
  engine::Color shown = tint;
  shown.a = tint.a * strength;
  paint_->set_shader_parameter("tint", shown);
  const float reach = veil_reach(shown.a);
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
  // UV.x: the share of the veil's width in from the strip's own side.
  const float inner = strip / std::max(size.x * width_, 0.0001f);
  const std::array<engine::Vector2, 4> left{{{0, 0}, {strip, 0}, {strip, size.y}, {0, size.y}}};
  const std::array<engine::Vector2, 4> left_uv{{{0, 0}, {inner, 0}, {inner, 1}, {0, 1}}};
  draw_colored_polygon(left, {1, 1, 1, 1}, left_uv);
  const float from = size.x - strip;
  const std::array<engine::Vector2, 4> right{
      {{from, 0}, {size.x, 0}, {size.x, size.y}, {from, size.y}}};
  const std::array<engine::Vector2, 4> right_uv{{{inner, 0}, {0, 0}, {0, 1}, {inner, 1}}};
  draw_colored_polygon(right, {1, 1, 1, 1}, right_uv);
}

}  // namespace line_clears
