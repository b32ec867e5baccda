#pragma once
// Materials of the 3D world: a shader text (an engine::Shader, loaded by path or given in code,
// with the same `#include` expansion, uniform defaults and error reports as 2D shaders) and its
// uniform values, plus the draw state a body needs.
//
// A 3D shader text declares its uniforms and helpers and defines any of
//
//   void vertex()   { ... }   runs per vertex, before the renderer's own transform
//   void fragment() { ... }   sets the surface of a fragment
//   void light()    { ... }   replaces the built-in lighting, once per lamp
//
// Every stage sees the shader's uniforms and helpers; each function runs only in its own stage
// (helpers may use fragment-only built-ins such as dFdx: in the vertex stage they read zero).
// `varying T name;` passes a value from vertex() to fragment() (`flat varying` for integers).
//
// vertex() reads and writes, in model space: VERTEX, NORMAL, TANGENT, BINORMAL, UV, COLOR
// (vertex colour times the instance colour); it reads INSTANCE_ID, INSTANCE_CUSTOM,
// MODEL_MATRIX (the instance's transform included), VIEW_MATRIX, INV_VIEW_MATRIX,
// PROJECTION_MATRIX, VIEWPORT_SIZE and TIME, and may sample textures (textureLod, texelFetch).
// Writing POSITION (clip space) replaces the renderer's projection of VERTEX.
//
// fragment() reads, in world space: VERTEX (the position), NORMAL (the interpolated normal,
// facing the viewer on back faces), TANGENT, BINORMAL, VIEW (unit, towards the camera), UV,
// COLOR, INSTANCE_ID, INSTANCE_CUSTOM, FRAGCOORD, SCREEN_UV, VIEWPORT_SIZE, TIME, the matrices;
// it writes ALBEDO (linear, default 1), ALPHA (1), EMISSION (0), ROUGHNESS (1), SPECULAR
// (0.5: a dielectric's 4 % reflectance), METALLIC (0), NORMAL_MAP (tangent space packed to 0..1,
// default flat) with NORMAL_MAP_DEPTH (1) and ALPHA_SCISSOR_THRESHOLD (fragments with ALPHA
// below it are discarded, in the shadow pass too; 0 keeps all).
//
// Picture rows: the 3D picture is stored with its top row first, like every texture made from
// an image, so FRAGCOORD.y and SCREEN_UV.y count downwards from the top edge, screen-space
// derivatives along y (dFdy) measure downwards, and PROJECTION_MATRIX maps to a clip space
// whose y points down the picture: clip.xy / clip.w * 0.5 + 0.5 is SCREEN_UV.
//
// light() reads NORMAL, VIEW, LIGHT (unit, towards the lamp), LIGHT_COLOR (colour x energy x
// pi in linear light), ATTENUATION (the lamp's shadow factor: 1 lit, 1 - opacity in full
// shadow), SPECULAR_AMOUNT (the lamp's specular share), ALBEDO, ROUGHNESS, METALLIC, SPECULAR,
// and adds to DIFFUSE_LIGHT (multiplied by ALBEDO afterwards) and SPECULAR_LIGHT.
//
// The built-in lighting per lamp, in linear light (N normal, L lamp, V view, H half vector):
//   diffuse  += LIGHT_COLOR / pi * N.L * ATTENUATION * retro(N.L, N.V, L.H, ROUGHNESS)
//   specular += D_ggx(N.H) * Vis_smith(N.L, N.V) * F_schlick(L.H) * LIGHT_COLOR * N.L
//               * ATTENUATION * SPECULAR_AMOUNT
// where retro is 1 for plain cosine diffuse and the rough retro-reflective factor
// (1 + (f90 - 1)(1 - N.L)^5)(1 + (f90 - 1)(1 - N.V)^5), f90 = 0.5 + 2 ROUGHNESS (L.H)^2,
// otherwise; alpha = ROUGHNESS^2, k = alpha / 2, F0 = mix(0.08 SPECULAR, ALBEDO, METALLIC).
// Then the environment's flat ambient (colour x energy) joins the diffuse light, the sky's
// prefiltered reflection (times a fitted split-sum term) the specular light, and the colour is
// ALBEDO (1 - METALLIC) x diffuse + specular + EMISSION, times the exposure, clamped to 0..1
// (the linear tone map) and encoded as sRGB.
//
// Lines of the text choose the lighting of the whole program:
//   #pragma diffuse lambert      plain cosine diffuse instead of the retro-reflective one
//   #pragma specular none        no specular highlight and no sky reflection
//   #pragma ambient off          no ambient light
//   #pragma unshaded             no lighting at all: the colour is ALBEDO + EMISSION
// Samplers are full precision (highp), so float textures (ImageFormat::Rgba32F, read nearest)
// reach the shader bit for bit.
// Uniform types `srgb_vec3`, `srgb_vec4` and `srgb_sampler2D` declare sRGB colours and colour
// textures: the renderer hands the shader their linear values. Other uniforms arrive as set,
// and so do COLOR and INSTANCE_CUSTOM (colours there are sRGB: plv_srgb_to_linear(vec3) and
// plv_linear_to_srgb(vec3) convert). Only the uniforms the compiled program keeps are set.

#include <memory>

#include "engine/render/shader_material.hpp"

namespace engine {

enum class CullMode { Back, Front, Disabled };

class Material3D : public ShaderMaterial {
 public:
  Material3D() = default;
  explicit Material3D(std::shared_ptr<Shader> shader) : ShaderMaterial(std::move(shader)) {}

  void set_cull_mode(CullMode mode) { cull_ = mode; }
  CullMode get_cull_mode() const { return cull_; }
  // Moves the surface this far towards the camera (world units) before the depth test, so a
  // decal lying on another surface wins without fighting it.
  void set_depth_offset(float world_units) { depth_offset_ = world_units; }
  float get_depth_offset() const { return depth_offset_; }
  // Whether lamps' shadows darken this surface (casting is the body's choice).
  void set_receive_shadows(bool receive) { receive_shadows_ = receive; }
  bool get_receive_shadows() const { return receive_shadows_; }
  // Blended over what lies behind (drawn after the opaque bodies, far to near, no depth
  // writes) instead of opaque.
  void set_transparent(bool transparent) { transparent_ = transparent; }
  bool is_transparent() const { return transparent_; }

  std::shared_ptr<Material3D> duplicate_3d() const { return std::make_shared<Material3D>(*this); }

 private:
  CullMode cull_ = CullMode::Back;
  float depth_offset_ = 0.0f;
  bool receive_shadows_ = true;
  bool transparent_ = false;
};

// The built-in lit material: albedo from the vertex and instance colour (sRGB) times `albedo`,
// and the given roughness, specular share and normal map strength. Its uniforms are "albedo"
// (srgb_vec4), "roughness", "specular", "normal_map" (a texture; unset: flat) and
// "normal_strength".
struct StandardMaterialOptions {
  Color albedo{1, 1, 1, 1};
  float roughness = 1.0f;
  float specular = 0.5f;
  std::shared_ptr<Texture> normal_map;  // linear, mipmapped sampling
  float normal_strength = 1.0f;
  TextureRepeat normal_repeat = TextureRepeat::Repeat;
};
std::shared_ptr<Material3D> make_standard_material(const StandardMaterialOptions& options = {});

}  // namespace engine
