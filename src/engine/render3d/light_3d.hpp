#pragma once
// A directional lamp: light from its -z direction, everywhere at once. The first lamp with
// shadows switched on is the key lamp: one orthographic shadow map follows the camera's view
// out to `max_distance`.

#include <optional>

#include "engine/core/math3d.hpp"
#include "engine/render3d/node_3d.hpp"

namespace engine {

struct LampShadow {
  bool enabled = false;
  float opacity = 1.0f;       // share of the lamp that a full shadow takes away
  // The filter has a fixed radius: `blur` shadow-map texels plus the penumbra that a lamp of
  // `angular_size` degrees throws across half a world unit (about a body's height).
  float blur = 1.0f;
  float angular_size = 0.0f;
  float max_distance = 100.0f;
  float bias = 0.02f;         // world units along the lamp's direction
  float normal_bias = 1.0f;   // in shadow-map texels, along the surface normal
  int map_size = 2048;        // texels along either side of the map
  // The world volume the casters keep to, when the world knows it: the map is fitted to it
  // rather than to where the casters are, so it stands while they move and a moving caster
  // redraws only its own texels. A caster outside it widens the map for as long as it is out.
  std::optional<AABB> reach;
};

class DirectionalLight3D : public Node3D {
 public:
  DirectionalLight3D() = default;
  explicit DirectionalLight3D(std::string name) : Node3D(std::move(name)) {}

  // sRGB colour; the renderer lights in linear light.
  void set_color(Color color) { color_ = color; }
  Color get_color() const { return color_; }
  void set_energy(float energy) { energy_ = energy; }
  float get_energy() const { return energy_; }
  // Scales the lamp's specular highlight (0: diffuse only).
  void set_specular(float specular) { specular_ = specular; }
  float get_specular() const { return specular_; }
  LampShadow& shadow() { return shadow_; }
  const LampShadow& shadow() const { return shadow_; }
  // Unit direction the light travels in, world space.
  Vector3 get_direction() const { return (-get_global_transform().basis.z).normalized(); }

 private:
  Color color_{1, 1, 1, 1};
  float energy_ = 1.0f;
  float specular_ = 0.5f;
  LampShadow shadow_;
};

}  // namespace engine
