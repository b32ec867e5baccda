#pragma once
// `GraphiteSurface`: the shaded dark surface of the Graphit look that the board backdrop carries,
// a rectangle painted entirely by its own shader: a cool grey lighter at the top, a soft
// diagonal sheen that the backdrop's mist phase moves and its energy brightens, a slight
// vignette and a static grain bound to the unit grid of its extent.

#include <memory>

#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"

namespace themes {

class GraphiteSurface : public engine::ColorRect {
 public:
  GraphiteSurface();

  // Sizes the surface to `extent` and, once its material exists, hands the shader the extent,
  // the phase (radians) and the energy.
  void update_surface(engine::Vector2 extent, float phase_value, float energy_value);

  // Null until the surface has entered the scene.
  const std::shared_ptr<engine::ShaderMaterial>& surface_material() const { return material_; }
  // The shader source, for drawing tests.
  static const char* shader_code();

 protected:
  void _enter_tree() override;

 private:
  std::shared_ptr<engine::ShaderMaterial> material_;
};

}  // namespace themes
