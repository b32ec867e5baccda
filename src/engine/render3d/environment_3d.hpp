#pragma once
// The environment of a 3D world: what the picture is cleared to, the flat ambient light, a sky
// that only reflections see, and the tone map.
//
// A sky is a shader text defining `vec3 sky(vec3 direction)` (a unit world direction; linear
// light out), with the same includes and uniforms as other shaders. The renderer bakes it once
// per world into a cube map of `radiance_size` texels a side whose lower mip levels are
// prefiltered for growing roughness; surfaces reflect it by their roughness. It is never drawn
// as the background.

#include <memory>

#include "engine/render/shader_material.hpp"
#include "engine/render3d/node_3d.hpp"

namespace engine {

struct Sky {
  std::shared_ptr<Shader> shader;
  std::map<std::string, ShaderValue, std::less<>> parameters;
  int radiance_size = 64;
};

enum class ToneMap { Linear };

struct Environment3D {
  // sRGB; the picture's clear colour, shown as given (no exposure, no tone map).
  Color background{0, 0, 0, 1};
  // sRGB colour times energy: light that reaches every surface from everywhere.
  Color ambient_color{0, 0, 0, 1};
  float ambient_energy = 1.0f;
  std::shared_ptr<Sky> sky;  // reflections only; null: none
  ToneMap tone_map = ToneMap::Linear;
  float exposure = 1.0f;
};

// Holds the world's environment; the first one in a world counts.
class EnvironmentNode3D : public Node3D {
 public:
  EnvironmentNode3D() = default;
  explicit EnvironmentNode3D(std::string name) : Node3D(std::move(name)) {}
  Environment3D& environment() { return environment_; }
  const Environment3D& environment() const { return environment_; }
  void set_environment(Environment3D environment) { environment_ = std::move(environment); }

 private:
  Environment3D environment_;
};

}  // namespace engine
