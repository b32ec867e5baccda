#pragma once
// GL programs of the 3D renderer: the renderer's vertex and fragment frames around a 3D shader
// text (material_3d.hpp), for the colour pass and the depth-only shadow pass, and the sky bake
// around a sky text (environment_3d.hpp). Needs a current GL context.

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/render/canvas_program.hpp"
#include "engine/render/shader.hpp"

namespace engine {

inline constexpr int kMaxLamps3D = 4;
// Texture units: the shadow map, the sky's radiance, then the material's samplers.
inline constexpr int kShadowMapUnit3D = 0;
inline constexpr int kRadianceUnit3D = 1;
inline constexpr int kFirstMaterialUnit3D = 2;
// Vertex attribute locations, the same in every program.
enum VertexAttribute3D : unsigned {
  kAttrPosition,
  kAttrNormal,
  kAttrTangent,
  kAttrUv,
  kAttrColor,
  kAttrInstance0,  // three rows of the instance transform
  kAttrInstance1,
  kAttrInstance2,
  kAttrInstanceColor,
  kAttrInstanceCustom,
  kAttributeCount3D
};

enum class Pass3D { Color, Shadow };

// What the text asks of the lighting (its #pragma lines).
struct LightingOptions {
  bool lambert = false;
  bool no_specular = false;
  bool no_ambient = false;
  bool unshaded = false;
};

// What a frame and a body need of a program, fixed when it is compiled: the software rasteriser
// runs both sides of every branch, so switches of the frame are not uniforms.
struct ProgramVariant {
  int lamps = 0;             // 0 to kMaxLamps3D
  int shadow_lamp = -1;      // the lamp whose shadow the surface receives, -1 none
  bool radiance = false;     // the world has a sky to reflect
  bool transparent = false;  // blended
  bool instanced = false;
  std::uint32_t specular_lamps = 0;  // bit k: lamp k has a specular share
  // Writes the ground layer instead of a colour: the light without the shadow lamp's share,
  // that share unshadowed, and where the shadow map is looked up (ground_layer_outputs).
  bool split_shadow = false;
  std::uint32_t key() const {
    return static_cast<std::uint32_t>(lamps) | static_cast<std::uint32_t>(shadow_lamp + 1) << 4 |
           (radiance ? 1u << 8 : 0u) | (transparent ? 1u << 9 : 0u) | (instanced ? 1u << 10 : 0u) |
           specular_lamps << 11 | (split_shadow ? 1u << 15 : 0u);
  }
};

struct Program3D {
  unsigned id = 0;
  Pass3D pass = Pass3D::Color;
  ProgramVariant variant;
  LightingOptions lighting;
  bool discards = false;  // uses alpha scissor or discard: the shadow pass runs fragment()
  // Frame uniforms (-1 when the compiler dropped one).
  int model = -1, view = -1, inv_view = -1, projection = -1, viewport = -1;
  int time = -1, depth_offset = -1, view_back = -1;
  int lamp_direction = -1, lamp_color = -1, lamp_specular = -1;
  int shadow_matrix = -1, shadow_params = -1;
  int ambient = -1, exposure = -1, radiance_lods = -1;
  std::unordered_map<std::string, ProgramUniform> user;  // by name, "[0]" removed
  std::set<std::string, std::less<>> srgb;               // colours and textures to linearise
};

// Splits the text into its stages and builds the program. Returns id 0 and fills `error` when
// the text does not compile.
Program3D build_program_3d(const std::string& version_line, const Shader& shader, Pass3D pass,
                           const ProgramVariant& variant, std::string* error);

struct SkyProgram {
  unsigned id = 0;
  int face = -1, size = -1, roughness = -1, samples = -1;
  std::unordered_map<std::string, ProgramUniform> user;
};
SkyProgram build_sky_program(const std::string& version_line, const Shader& sky, std::string* error);

// Writes a kept picture back into a target, colour and depth, one texel per pixel; the texture
// units are set once when built.
unsigned build_layer_program(const std::string& version_line, int color_unit, int depth_unit,
                             std::string* error);

// Draws the ground layer into a target: per pixel the kept light plus the shadow lamp's share
// times the shadow looked up now, tone-mapped and encoded, and the kept depth; pixels the
// ground left empty get `u_clear`. Texture units are set once when built: the shadow map's,
// then the layer's unshadowed light, shadow lamp share, lookup and depth from `first_unit` on.
struct GroundProgram {
  unsigned id = 0;
  int shadow_params = -1, exposure = -1, clear = -1;
};
GroundProgram build_ground_program(const std::string& version_line, int shadow_unit, int first_unit,
                                   std::string* error);

// Compiles and links a program from two complete stage sources (0 on failure, `error` filled).
unsigned link_program_3d(const std::string& vertex, const std::string& fragment,
                         std::string* error);

}  // namespace engine
