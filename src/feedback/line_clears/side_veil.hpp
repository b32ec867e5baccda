#pragma once
// The celebration's side veil over the whole screen: its shader rises toward the left and right
// edges and is clear beyond its width, so only the two side strips it can reach are drawn, and
// of them only as far in as its tint and strength still move a pixel by half a level. The
// strips carry how far in each pixel lies, the tint the strength: the shader reads one uniform.

#include <memory>

#include "engine/render/canvas_item.hpp"
#include "engine/render/shader_material.hpp"

namespace line_clears {

inline constexpr const char* SIDE_VEIL_SHADER = "feedback/line-clears/celebration/side_veil";

// The veil's alpha at `t` of its width in from a side, before tint and strength: the shader's
// polynomial, pow(1 - smoothstep(0, 1, t), 1.28) to within 0.00006.
float veil_rise(float t);
// How far in from a side, as a share of its width, the veil at `alpha` (tint times strength)
// still draws half a level or more.
float veil_reach(float alpha);

class SideVeil final : public engine::Node2D {
 public:
  SideVeil();

  // The screen it covers (in the parent's units), the tint, the shown strength and how far in
  // from each side it reaches, as a fraction of the screen's width.
  void set_screen(const engine::Rect2& screen);
  void set_look(engine::Color tint, float strength, float width);

  const engine::Rect2& screen() const { return screen_; }
  engine::ShaderMaterial& paint() const { return *paint_; }

 protected:
  void _draw() override;

 private:
  std::shared_ptr<engine::ShaderMaterial> paint_;
  engine::Rect2 screen_;
  float width_ = 0.19f;
  float reach_ = 1.0f;
};

}  // namespace line_clears
