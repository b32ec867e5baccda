#pragma once
// `DragShadow` (drawing order 5) and its soft child `SoftPieceShadow`. The drag places, scales,
// fades and hides the node; the geometry is rebuilt only when the inputs change.

#include <memory>

#include "engine/render/canvas_item.hpp"
#include "engine/render/shader_material.hpp"
#include "feedback/drag_shadow_model.hpp"

namespace feedback {

// The soft shadow of the clay and toybox looks: drawn by the soft shadow shader over the rects
// its falloff reaches, crisp at rest and 18 units soft when lifted. Each instance holds its own
// parameters.
class SoftPieceShadow : public engine::Node2D {
 public:
  SoftPieceShadow();
  void configure(const SoftShadowParams& params);
  // `elevation`: the pickup progress, clamped to 0..1.
  void elevation(float amount);
  float height() const { return height_; }
  const std::shared_ptr<engine::ShaderMaterial>& shader_material() const { return material_; }

 protected:
  void _draw() override;

 private:
  SoftShadowParams params_;
  float height_ = 0.0f;
  std::shared_ptr<engine::ShaderMaterial> material_;
};

class DragShadow : public engine::Node2D {
 public:
  static constexpr int Z_INDEX = 5;

  DragShadow();
  // `set_shape`; returns whether anything was rebuilt.
  bool set_shape(const board::Shape& shape, bool plush = false, bool jelly = false,
                 bool clay = false, engine::Color receiver = DEFAULT_SHADOW_RECEIVER);
  // The soft child, once a clay or toybox look has needed it.
  SoftPieceShadow* clay_cast() { return clay_cast_; }
  const DragShadowModel& model() const { return model_; }

 protected:
  void _draw() override;

 private:
  DragShadowModel model_;
  SoftPieceShadow* clay_cast_ = nullptr;
};

}  // namespace feedback
