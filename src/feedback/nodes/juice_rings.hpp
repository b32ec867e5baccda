#pragma once
// The juice layer's rings, drawn above its motifs and line edges and below its particles: each
// ring one band of quads that a shader shades as the glow and the line the antialiased
// polylines drew (a few dozen triangles instead of some five hundred), faded near the tray as
// the layer's own material fades the rest. Without its shader file the polylines draw them.

#include <memory>

#include "engine/render/canvas_item.hpp"
#include "engine/render/shader_material.hpp"
#include "feedback/juice_fx.hpp"

namespace feedback {

// The glow and the line of `ring` as the two antialiased polylines the shader stands in for.
void paint_ring_polylines(engine::CanvasItem& canvas, const JuiceRing& ring);

class JuiceRings final : public engine::Node2D {
 public:
  explicit JuiceRings(const JuiceFX& model);

  const std::shared_ptr<engine::ShaderMaterial>& shader_material() const { return material_; }

 protected:
  void _draw() override;

 private:
  // Takes the values of the layer's material that the ring shader shares.
  void wear_layer_material();

  const JuiceFX& model_;
  std::shared_ptr<engine::ShaderMaterial> material_;
};

}  // namespace feedback
