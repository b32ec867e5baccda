/*
 * Builds the standard lit material from one built-in shader text. Each call makes a new Material3D
 * around the same shared Shader and copies the options into parameters, whose names must match the
 * uniforms declared in the text.
 */
#include "engine/render3d/material_3d.hpp"

namespace engine {
namespace {

constexpr const char* kStandardShader = R"(
uniform srgb_vec4 albedo = vec4(1.0, 1.0, 1.0, 1.0);
uniform float roughness = 1.0;
uniform float specular = 0.5;
uniform sampler2D normal_map;
uniform bool has_normal_map;
uniform float normal_strength = 1.0;
void fragment() {
  ALBEDO = plv_srgb_to_linear(COLOR.rgb) * albedo.rgb;
  ALPHA = COLOR.a * albedo.a;
  ROUGHNESS = roughness;
  SPECULAR = specular;
  if (has_normal_map) {
    NORMAL_MAP = texture(normal_map, UV).rgb;
    NORMAL_MAP_DEPTH = normal_strength;
  }
}
)";

std::shared_ptr<Shader> standard_shader() {
  // Created on the first call and kept from then on, so all standard materials share one Shader
  // object.
  static const std::shared_ptr<Shader> shader = Shader::from_source(kStandardShader, "standard 3D");
  return shader;
}

}  // namespace

std::shared_ptr<Material3D> make_standard_material(const StandardMaterialOptions& o) {
  auto material = std::make_shared<Material3D>(standard_shader());
  material->set_shader_parameter("albedo", o.albedo);
  material->set_shader_parameter("roughness", o.roughness);
  material->set_shader_parameter("specular", o.specular);
  material->set_shader_parameter("normal_strength", o.normal_strength);
  // Without a map this flag is false, so the shader never samples the unset `normal_map` and the
  // surface keeps its interpolated normal.
  material->set_shader_parameter("has_normal_map", o.normal_map != nullptr);
  if (o.normal_map)
    material->set_shader_parameter(
        "normal_map", ShaderTexture{o.normal_map, TextureFilter::LinearMipmap, o.normal_repeat});
  return material;
}

}  // namespace engine
