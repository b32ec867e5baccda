#pragma once
// GL programs of the canvas renderer: the renderer's vertex and fragment frame around a 2D
// shader body (shader.hpp), the locations of the frame's uniforms, and the shader's own
// uniforms found by introspection. Needs a current GL context.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/shader_material.hpp"

namespace engine {

// Occluder edges per shadow-casting light (a float texture row each).
inline constexpr int kMaxOccluderEdges = 1024;
// Canvas pixels a shadow map texel covers along each axis (see ShadowMaps); lit programs read
// the maps between texels.
inline constexpr int kShadowMapTexel = 2;
// Texture units: the item's texture, the screen copy, four light pictures, the occluder edges
// (read by the shadow maps' program) and on the same unit the shadow maps (by lit programs),
// then shader samplers.
inline constexpr int kScreenTextureUnit = 1;
inline constexpr int kLightTextureUnit = 2;
inline constexpr int kLightTextureSlots = 4;
// A program lit by the light map reads it where the second light picture would be (one with
// a light array holds no second picture), and its second texture where the third would be.
inline constexpr int kLightMapTextureUnit = kLightTextureUnit + 1;
inline constexpr int kEdgeTextureUnit = kLightTextureUnit + kLightTextureSlots;
inline constexpr int kShadowMapTextureUnit = kEdgeTextureUnit;
inline constexpr int kFirstShaderTextureUnit = kEdgeTextureUnit + 1;

struct ProgramUniform {
  int location = -1;
  unsigned type = 0;  // GL type enum
  int size = 1;       // array length
  // What a material without a value for it draws with: the shader's default or zeros.
  std::vector<float> fallback;
};

// What a program is built for. On a software rasteriser the fragment stage is most of a
// frame, so it carries only the work its batches need: the light loop only where lights or the
// canvas modulation apply, the texture fetch only where something other than the atlas' white
// block is sampled. A lit program samples each light picture it holds for every light and
// fragment, whichever picture the light uses, so it holds two (as many as this game's lights
// use) unless more than two light its batch. A one-picture program would save one sample more,
// but each lit program would compile again, mid-round, once a second picture came into play.
struct CanvasProgramVariant {
  // The indices of the variants that read no second map texture.
  static constexpr int kNarrowVariants = 40;
  bool lit = false;      // lights and the canvas modulation applied after fragment()
  bool flat = false;     // COLOR is the vertex colour; no texture is read (plain program only)
  bool picture = false;  // texels copied as they are (pictures of cached items; plain only)
  // 2 or kLightTextureSlots, or 1: the lights' pictures are layers of one array, read once
  // per light, or 0: no loop, the shares of the lights are read from the light map, or -1: no
  // light reaches the batch, only the canvas modulation applies (both lit only).
  int light_pictures = kLightTextureSlots;
  // With one array (light_pictures 1): the shares of the lights in the light map are read and
  // the loop runs over the others alone (lit only).
  bool light_map = false;
  // Reading the light map (light_pictures 0, or light_map): its second texture too.
  bool wide_light_map = false;
  bool operator==(const CanvasProgramVariant&) const = default;
  int index() const {
    if (picture) return 4;
    if (wide_light_map && lit && (light_pictures == 0 || (light_pictures == 1 && light_map))) {
      CanvasProgramVariant narrow = *this;
      narrow.wide_light_map = false;
      return kNarrowVariants + narrow.index();
    }
    if (lit && light_pictures == 1 && light_map) return 37 | (flat ? 2 : 0);
    return (lit ? 1 : 0) | (flat ? 2 : 0) | (lit && light_pictures == 2 ? 8 : 0) |
           (lit && light_pictures == 1 ? 16 : 0) | (lit && light_pictures == 0 ? 24 : 0) |
           (lit && light_pictures < 0 ? 32 : 0);
  }
};
// One more than the largest index().
inline constexpr int kCanvasProgramVariants = 2 * CanvasProgramVariant::kNarrowVariants;

struct CanvasProgram {
  unsigned id = 0;
  CanvasProgramVariant variant;
  // Frame uniforms (-1 when the compiler dropped one).
  int screen = -1, flip_y = -1, instanced = -1, item_transform = -1;
  int texture_size = -1, time = -1, screen_to_local = -1, screen_to_canvas = -1;
  int canvas_modulate = -1, light_count = -1, light_pos = -1, light_color = -1;
  int light_shadow = -1, light_info = -1, light_smooth = -1, map_color = -1;
  std::unordered_map<std::string, ProgramUniform> user;  // by name, "[0]" removed
};

// Builds the program for `body` (a fragment() definition and its declarations). Returns a
// program with id 0 and fills `error` on failure.
CanvasProgram build_canvas_program(const std::string& version_line, const std::string& body,
                                   std::string* error, const Shader* shader = nullptr,
                                   CanvasProgramVariant variant = {});
void destroy_canvas_program(CanvasProgram& program);
// The light map's program: drawn over a full-screen triangle, it writes the share of the first
// light of its uniforms (a lit program's, with one picture array) that reaches each pixel, for
// programs of `light_pictures` 0 to read.
CanvasProgram build_light_map_program(const std::string& version_line, std::string* error);

// GLSL of `float plv_visibility(vec2 p, vec2 light, int slot, float smoothing)`, the share of a
// light that reaches p past the occluder edges of row `slot` of `u_edges` (`u_edge_count[4]`
// edges each), with the declarations it needs. With `u_tiles.w` >= 0, p (a fragment's centre)
// walks only the occluders its tile's list in `u_edges` names (engine/render/shadow_tiles.hpp).
const char* shadow_trace_glsl();
// `#define PLV_SHADOW_TEXEL` (kShadowMapTexel as a float) and `PLV_LIGHT_MAP_TEXEL`
// (LightMap::kTexel), for the programs that trace and read the shadow maps and the light map.
std::string shadow_texel_define();

// Uploads the material's values to the uniforms the program has; samplers get units from
// kFirstShaderTextureUnit on. `bind_texture(unit, shader_texture)` binds one.
template <class BindTexture>
void apply_shader_values(const CanvasProgram& program, const ShaderMaterial& material,
                         BindTexture&& bind_texture);

// Not a template at heart: the value upload is out of line.
void upload_shader_value(const ProgramUniform& uniform, const ShaderValue& value);
void upload_fallback(const ProgramUniform& uniform);

template <class BindTexture>
void apply_shader_values(const CanvasProgram& program, const ShaderMaterial& material,
                         BindTexture&& bind_texture) {
  int unit = kFirstShaderTextureUnit;
  // Materials sharing a program must not see each other's values.
  for (const auto& [name, uniform] : program.user)
    if (!material.get_shader_parameter(name)) upload_fallback(uniform);
  for (const auto& [name, value] : material.parameters()) {
    const auto it = program.user.find(name);
    if (it == program.user.end()) continue;
    if (const auto* tex = std::get_if<ShaderTexture>(&value)) {
      bind_texture(unit, *tex);
      upload_shader_value(it->second, unit);
      ++unit;
      continue;
    }
    upload_shader_value(it->second, value);
  }
}

}  // namespace engine
