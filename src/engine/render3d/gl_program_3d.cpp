#include "engine/render3d/gl_program_3d.hpp"

#include <regex>
#include <sstream>

#include "engine/app/gl_functions.hpp"
#include "engine/render/gl_program_build.hpp"

namespace engine {
namespace {

// Names every stage declares, so helpers shared by the stages compile in each.
constexpr const char* kBuiltins = R"(
precision highp float;
precision highp int;
// Textures may carry data (float images): full precision for every sampler.
precision highp sampler2D;
precision highp samplerCube;
precision highp sampler2DShadow;
vec3 VERTEX;
vec3 NORMAL;
vec3 TANGENT;
vec3 BINORMAL;
vec2 UV;
vec4 COLOR;
vec4 INSTANCE_CUSTOM;
int INSTANCE_ID;
mat4 MODEL_MATRIX;
mat4 VIEW_MATRIX;
mat4 INV_VIEW_MATRIX;
mat4 PROJECTION_MATRIX;
vec2 VIEWPORT_SIZE;
vec4 POSITION;
vec3 VIEW;
vec4 FRAGCOORD;
vec2 SCREEN_UV;
vec3 ALBEDO;
float ALPHA;
vec3 EMISSION;
float ROUGHNESS;
float SPECULAR;
float METALLIC;
vec3 NORMAL_MAP;
float NORMAL_MAP_DEPTH;
float ALPHA_SCISSOR_THRESHOLD;
vec3 LIGHT;
vec3 LIGHT_COLOR;
float ATTENUATION;
float SPECULAR_AMOUNT;
vec3 DIFFUSE_LIGHT;
vec3 SPECULAR_LIGHT;
const float PI = 3.14159265358979;
uniform float TIME;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_inv_view;
uniform mat4 u_projection;
uniform vec2 u_viewport;
vec3 plv_srgb_to_linear(vec3 c) {
  return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));
}
// Within 0.4/255 of the exact curve, from three square roots instead of a power (which the
// software rasteriser spends a polynomial on per channel).
vec3 plv_linear_to_srgb(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);
  vec3 curve = 0.585122381 * s1 + 0.783140355 * s2 - 0.368262736 * s3;
  return mix(c * 12.92, curve, step(vec3(0.0031308), c));
}
)";

// The a_ names must match the list in link_program_3d, and the plv_ outputs must match the inputs
// in kFragmentHead in type and in the flat qualifier. GLSL has no derivatives in a vertex shader,
// so the three macros stand in for them: multiplying by 0.0 gives a zero of the argument's own
// type, and a helper shared with fragment() still compiles here.
constexpr const char* kVertexHead = R"(
in vec3 a_position;
in vec3 a_normal;
in vec4 a_tangent;
in vec2 a_uv;
in vec4 a_color;
in vec4 a_inst0;
in vec4 a_inst1;
in vec4 a_inst2;
in vec4 a_inst_color;
in vec4 a_inst_custom;
uniform float u_depth_offset;
out vec3 plv_position;
out vec3 plv_normal;
out vec3 plv_tangent;
out vec3 plv_binormal;
out vec2 plv_uv;
out vec4 plv_color;
out vec4 plv_custom;
flat out int plv_instance;
#define dFdx(v) ((v) * 0.0)
#define dFdy(v) ((v) * 0.0)
#define fwidth(v) ((v) * 0.0)
)";

// The instance attributes hold the rows of a 3 x 4 matrix while mat4 takes columns, so the x parts
// form the first column and the w parts the translation: a_inst0 = (1, 0, 0, 5) moves the body by
// 5 along x. Instances are placed relative to u_model. World values are computed after vertex()
// runs, so its changes to VERTEX or MODEL_MATRIX count. POSITION starts at zero and its w tells
// whether vertex() wrote it; a written POSITION bypasses the projection and the depth offset.
constexpr const char* kVertexMain = R"(
void main() {
  mat4 model = u_model;
  COLOR = a_color;
  INSTANCE_CUSTOM = vec4(0.0);
  INSTANCE_ID = 0;
PLV_IF_INSTANCED
  model = u_model * mat4(vec4(a_inst0.x, a_inst1.x, a_inst2.x, 0.0),
                         vec4(a_inst0.y, a_inst1.y, a_inst2.y, 0.0),
                         vec4(a_inst0.z, a_inst1.z, a_inst2.z, 0.0),
                         vec4(a_inst0.w, a_inst1.w, a_inst2.w, 1.0));
  COLOR *= a_inst_color;
  INSTANCE_CUSTOM = a_inst_custom;
  INSTANCE_ID = gl_InstanceID;
PLV_END
  VERTEX = a_position;
  NORMAL = a_normal;
  TANGENT = a_tangent.xyz;
  BINORMAL = cross(a_normal, a_tangent.xyz) * a_tangent.w;
  UV = a_uv;
  MODEL_MATRIX = model;
  VIEW_MATRIX = u_view;
  INV_VIEW_MATRIX = u_inv_view;
  PROJECTION_MATRIX = u_projection;
  VIEWPORT_SIZE = u_viewport;
  POSITION = vec4(0.0);
  PLV_CALL_VERTEX
  vec4 world = MODEL_MATRIX * vec4(VERTEX, 1.0);
  mat3 linear_part = mat3(MODEL_MATRIX);
  plv_position = world.xyz;
  // The cofactor matrix is the inverse transpose up to a scale; normals are renormalised.
  plv_normal = mat3(cross(linear_part[1], linear_part[2]), cross(linear_part[2], linear_part[0]),
                    cross(linear_part[0], linear_part[1])) * NORMAL;
  plv_tangent = linear_part * TANGENT;
  plv_binormal = linear_part * BINORMAL;
  plv_uv = UV;
  plv_color = COLOR;
  plv_custom = INSTANCE_CUSTOM;
  plv_instance = INSTANCE_ID;
  vec4 view_position = VIEW_MATRIX * world;
  view_position.z += u_depth_offset;
  gl_Position = POSITION.w != 0.0 ? POSITION : PROJECTION_MATRIX * view_position;
}
)";

// The lamp arrays have kMaxLamps3D entries, so their length must change together with that
// constant. u_shadow_params holds the shadow's opacity in x, the tap distance in map coordinates
// in y, the depth bias in z and the shift along the surface normal in w. build_program_3d searches
// for the exact text of the plv_frag_color line to add more outputs, so a change to that line must
// be made there too.
constexpr const char* kFragmentHead = R"(
in vec3 plv_position;
in vec3 plv_normal;
in vec3 plv_tangent;
in vec3 plv_binormal;
in vec2 plv_uv;
in vec4 plv_color;
in vec4 plv_custom;
flat in int plv_instance;
uniform vec3 u_view_back;
uniform vec3 u_lamp_direction[4];
uniform vec3 u_lamp_color[4];
uniform float u_lamp_specular[4];
uniform mat4 u_shadow_matrix;
uniform vec4 u_shadow_params;
uniform highp sampler2DShadow u_shadow_map;
uniform vec3 u_ambient;
uniform float u_exposure;
uniform float u_radiance_lods;
uniform samplerCube u_radiance;
out vec4 plv_frag_color;
)";

// Lighting, shadows and reflections; `PLV_*` lines are switched per program.
constexpr const char* kFragmentTail = R"(
// Four taps on a rotated grid, each a bilinear 2 x 2 comparison: a fixed-radius filter.
const vec2 plv_taps[4] = vec2[4](vec2(-0.25, -0.75), vec2(0.75, -0.25), vec2(0.25, 0.75),
                                 vec2(-0.75, 0.25));
// The lamp's share that reaches the point: 1 lit, 1 - opacity in full shadow. A surface facing
// away from the lamp is in its own shadow.
float plv_shadow(vec3 geometric_normal, vec3 to_lamp) {
  if (dot(geometric_normal, to_lamp) <= 0.0) return 1.0 - u_shadow_params.x;
  vec3 p = VERTEX + geometric_normal * u_shadow_params.w;
  vec4 s = u_shadow_matrix * vec4(p, 1.0);
  if (any(lessThan(s.xyz, vec3(0.0))) || any(greaterThan(s.xyz, vec3(1.0)))) return 1.0;
  float depth = s.z - u_shadow_params.z;
  float lit = 0.0;
  for (int k = 0; k < 4; ++k)
    lit += texture(u_shadow_map, vec3(s.xy + plv_taps[k] * u_shadow_params.y, depth));
  return 1.0 - u_shadow_params.x * (1.0 - lit * 0.25);
}
PLV_IF_SPLIT
// Where the ground layer looks the shadow up later: map point and compared depth, w 0; w 1 for
// a surface facing away from the lamp, 2 outside the map.
vec4 plv_shadow_lookup(vec3 geometric_normal, vec3 to_lamp) {
  if (dot(geometric_normal, to_lamp) <= 0.0) return vec4(0.0, 0.0, 0.0, 1.0);
  vec3 p = VERTEX + geometric_normal * u_shadow_params.w;
  vec4 s = u_shadow_matrix * vec4(p, 1.0);
  if (any(lessThan(s.xyz, vec3(0.0))) || any(greaterThan(s.xyz, vec3(1.0))))
    return vec4(0.0, 0.0, 0.0, 2.0);
  return vec4(s.xy, s.z - u_shadow_params.z, 0.0);
}
vec3 plv_split_diffuse = vec3(0.0);
vec3 plv_split_specular = vec3(0.0);
vec4 plv_split_lookup_at = vec4(0.0, 0.0, 0.0, 2.0);
vec3 plv_split_share = vec3(0.0);
PLV_END
float plv_pow5(float x) {
  float x2 = x * x;
  return x2 * x2 * x;
}
vec2 plv_env_brdf(float n_dot_v, float roughness) {
  const vec4 c0 = vec4(-1.0, -0.0275, -0.572, 0.022);
  const vec4 c1 = vec4(1.0, 0.0425, 1.04, -0.04);
  vec4 r = roughness * c0 + c1;
  float a004 = min(r.x * r.x, exp2(-9.28 * n_dot_v)) * r.x + r.y;
  return vec2(-1.04, 1.04) * a004 + r.zw;
}
// `with_specular` is a constant at every call, so a lamp without a highlight compiles none.
void plv_default_light(bool with_specular) {
  float n_dot_l = dot(NORMAL, LIGHT);
  if (n_dot_l <= 0.0) return;
  float n_dot_v = max(dot(NORMAL, VIEW), 1e-4);
  vec3 h = normalize(LIGHT + VIEW);
  float l_dot_h = max(dot(LIGHT, h), 0.0);
  float diffuse = 1.0;
PLV_IF_RETRO
  float f90 = 0.5 + 2.0 * ROUGHNESS * l_dot_h * l_dot_h;
  diffuse = (1.0 + (f90 - 1.0) * plv_pow5(1.0 - n_dot_l)) *
            (1.0 + (f90 - 1.0) * plv_pow5(1.0 - n_dot_v));
PLV_END
  DIFFUSE_LIGHT += LIGHT_COLOR / PI * n_dot_l * ATTENUATION * diffuse;
PLV_IF_SPECULAR
  if (!with_specular) return;
  float n_dot_h = max(dot(NORMAL, h), 0.0);
  float alpha = max(ROUGHNESS * ROUGHNESS, 1e-3);
  float a2 = alpha * alpha;
  float d = n_dot_h * n_dot_h * (a2 - 1.0) + 1.0;
  float ndf = a2 / (PI * d * d);
  float k = alpha * 0.5;
  float vis = 0.25 / ((n_dot_l * (1.0 - k) + k) * (n_dot_v * (1.0 - k) + k));
  vec3 f0 = mix(vec3(0.08 * SPECULAR), ALBEDO, METALLIC);
  vec3 fresnel = f0 + (1.0 - f0) * plv_pow5(1.0 - l_dot_h);
  SPECULAR_LIGHT += ndf * vis * fresnel * LIGHT_COLOR * n_dot_l * ATTENUATION * SPECULAR_AMOUNT;
PLV_END
}
void main() {
  VERTEX = plv_position;
  vec3 geometric_normal = normalize(plv_normal);
  if (!gl_FrontFacing) geometric_normal = -geometric_normal;
  NORMAL = geometric_normal;
  TANGENT = length(plv_tangent) > 0.0 ? normalize(plv_tangent) : vec3(1.0, 0.0, 0.0);
  BINORMAL = length(plv_binormal) > 0.0 ? normalize(plv_binormal) : vec3(0.0, 0.0, -1.0);
  VIEW = u_view_back;
  UV = plv_uv;
  COLOR = plv_color;
  INSTANCE_CUSTOM = plv_custom;
  INSTANCE_ID = plv_instance;
  FRAGCOORD = gl_FragCoord;
  VIEWPORT_SIZE = u_viewport;
  SCREEN_UV = gl_FragCoord.xy / u_viewport;
  MODEL_MATRIX = u_model;
  VIEW_MATRIX = u_view;
  INV_VIEW_MATRIX = u_inv_view;
  PROJECTION_MATRIX = u_projection;
  ALBEDO = vec3(1.0);
  ALPHA = 1.0;
  EMISSION = vec3(0.0);
  ROUGHNESS = 1.0;
  SPECULAR = 0.5;
  METALLIC = 0.0;
  NORMAL_MAP = vec3(0.5, 0.5, 1.0);
  NORMAL_MAP_DEPTH = 1.0;
  ALPHA_SCISSOR_THRESHOLD = 0.0;
  PLV_CALL_FRAGMENT
PLV_IF_SCISSOR
  if (ALPHA_SCISSOR_THRESHOLD > 0.0 && ALPHA < ALPHA_SCISSOR_THRESHOLD) discard;
PLV_END
PLV_IF_SHADOW_PASS
  plv_frag_color = vec4(1.0);
PLV_ELSE
PLV_IF_TRANSPARENT
  // A blended surface that covers nothing costs no lighting.
  if (ALPHA <= 0.0) {
    plv_frag_color = vec4(0.0);
    return;
  }
PLV_ELSE
  ALPHA = 1.0;  // opaque surfaces cover the picture
PLV_END
  vec3 mapped = NORMAL_MAP * 2.0 - 1.0;
  mapped.xy *= NORMAL_MAP_DEPTH;
  NORMAL = normalize(TANGENT * mapped.x + BINORMAL * mapped.y + NORMAL * mapped.z);
  vec3 color = ALBEDO + EMISSION;
PLV_IF_LIT
  DIFFUSE_LIGHT = vec3(0.0);
  SPECULAR_LIGHT = vec3(0.0);
  vec3 surface_albedo = ALBEDO;
PLV_LAMPS
PLV_IF_AMBIENT
  DIFFUSE_LIGHT += u_ambient;
PLV_END
PLV_IF_RADIANCE
  vec3 r = reflect(-VIEW, NORMAL);
  vec3 radiance = textureLod(u_radiance, r, ROUGHNESS * u_radiance_lods).rgb * 4.0;
  vec2 ab = plv_env_brdf(max(dot(NORMAL, VIEW), 0.0), ROUGHNESS);
  vec3 f0 = mix(vec3(0.08 * SPECULAR), surface_albedo, METALLIC);
  SPECULAR_LIGHT += radiance * (f0 * ab.x + ab.y);
PLV_END
  color = surface_albedo * (1.0 - METALLIC) * DIFFUSE_LIGHT + SPECULAR_LIGHT + EMISSION;
PLV_IF_SPLIT
  plv_split_share = surface_albedo * (1.0 - METALLIC) * plv_split_diffuse + plv_split_specular;
PLV_END
PLV_END
PLV_IF_SPLIT
  plv_frag_color = vec4(color, 1.0);
  // How much farther the pixel's farthest corner lies than its centre.
  float plv_depth_spread =
      0.5 * (abs(dFdx(gl_FragCoord.z)) + abs(dFdy(gl_FragCoord.z)));
  plv_split_lit = vec4(plv_split_share, plv_depth_spread);
  plv_split_lookup = plv_split_lookup_at;
PLV_ELSE
  color = clamp(color * u_exposure, 0.0, 1.0);
  plv_frag_color = vec4(plv_linear_to_srgb(color), clamp(ALPHA, 0.0, 1.0));
PLV_END
PLV_END
}
)";

// The sky bake: one face of the cube, one mip level, GGX-prefiltered for its roughness. Values
// are stored as a quarter in an sRGB target, so skies up to 4 fit 8 bits without banding.
constexpr const char* kSkyHead = R"(
precision highp float;
precision highp int;
const float PI = 3.14159265358979;
uniform int u_face;
uniform float u_size;
uniform float u_roughness;
uniform int u_samples;
out vec4 plv_frag_color;
)";

// Pixel centres map to -1..1 on the face: with u_size 64 the first lies at 0.5 / 64 * 2 - 1 =
// -0.984. The radical inverse mirrors the bits of i, so 1, 2, 3 give 0.5, 0.25, 0.75 and spread
// the samples evenly. Sample 0 has xi.y = 0, which makes l equal n and gives it full weight.
// u_samples must not exceed 256: the loop ends there while phi is still divided by u_samples. Near
// the poles another up vector is taken, because the cross product with a parallel one would be
// zero.
constexpr const char* kSkyMain = R"(
vec3 plv_face_direction(vec2 t) {
  if (u_face == 0) return vec3(1.0, -t.y, -t.x);
  if (u_face == 1) return vec3(-1.0, -t.y, t.x);
  if (u_face == 2) return vec3(t.x, 1.0, t.y);
  if (u_face == 3) return vec3(t.x, -1.0, -t.y);
  if (u_face == 4) return vec3(t.x, -t.y, 1.0);
  return vec3(-t.x, -t.y, -1.0);
}
float plv_radical_inverse(int i) {
  uint bits = uint(i);
  bits = (bits << 16u) | (bits >> 16u);
  bits = ((bits & 0x55555555u) << 1u) | ((bits & 0xAAAAAAAAu) >> 1u);
  bits = ((bits & 0x33333333u) << 2u) | ((bits & 0xCCCCCCCCu) >> 2u);
  bits = ((bits & 0x0F0F0F0Fu) << 4u) | ((bits & 0xF0F0F0F0u) >> 4u);
  bits = ((bits & 0x00FF00FFu) << 8u) | ((bits & 0xFF00FF00u) >> 8u);
  return float(bits) * 2.3283064365386963e-10;
}
void main() {
  vec2 t = gl_FragCoord.xy / u_size * 2.0 - 1.0;
  vec3 n = normalize(plv_face_direction(t));
  vec3 color;
  if (u_roughness <= 0.0) {
    color = sky(n);
  } else {
    float alpha = u_roughness * u_roughness;
    vec3 up = abs(n.y) < 0.999 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
    vec3 tx = normalize(cross(up, n));
    vec3 ty = cross(n, tx);
    vec3 sum = vec3(0.0);
    float weight = 0.0;
    for (int i = 0; i < 256; ++i) {
      if (i >= u_samples) break;
      vec2 xi = vec2(float(i) / float(u_samples), plv_radical_inverse(i));
      float phi = 2.0 * PI * xi.x;
      float cos_theta = sqrt((1.0 - xi.y) / (1.0 + (alpha * alpha - 1.0) * xi.y));
      float sin_theta = sqrt(1.0 - cos_theta * cos_theta);
      vec3 h = tx * (sin_theta * cos(phi)) + ty * (sin_theta * sin(phi)) + n * cos_theta;
      vec3 l = 2.0 * dot(n, h) * h - n;
      float n_dot_l = dot(n, l);
      if (n_dot_l > 0.0) {
        sum += sky(normalize(l)) * n_dot_l;
        weight += n_dot_l;
      }
    }
    color = weight > 0.0 ? sum / weight : sky(n);
  }
  plv_frag_color = vec4(clamp(color * 0.25, 0.0, 1.0), 1.0);
}
)";

// texelFetch reads the texel with the pixel's own coordinates, without filtering, so the kept
// images must match the target in size and origin. Writing the kept depth too lets bodies drawn
// afterwards be hidden by the picture, or hide it, as if it had just been drawn.
constexpr const char* kLayerFragment = R"(
precision highp float;
uniform highp sampler2D u_layer_color;
uniform highp sampler2D u_layer_depth;
out vec4 plv_frag_color;
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  plv_frag_color = texelFetch(u_layer_color, p, 0);
  gl_FragDepth = texelFetch(u_layer_depth, p, 0).r;
}
)";

// The lookup's w says what a pixel is: 0 has a place in the shadow map, 1 faces away from the
// lamp, 2 lies outside the map, and above 2.5 nothing was drawn, so the lookup image has to be
// cleared to such a value. The clear colour skips exposure and encoding. The taps and the opacity
// formula repeat plv_shadow, and both must change together or split and direct surfaces would
// differ. With opacity 0.6 and two of four taps lit, the share is 1 - 0.6 * (1 - 0.5) = 0.7.
constexpr const char* kGroundFragment = R"(
uniform highp sampler2DShadow u_shadow_map;
uniform highp sampler2D u_ground_light;
uniform highp sampler2D u_ground_share;
uniform highp sampler2D u_ground_lookup;
uniform highp sampler2D u_ground_depth;
uniform vec4 u_shadow_params;
uniform float u_exposure;
uniform vec4 u_clear;
out vec4 plv_frag_color;
const vec2 plv_taps[4] = vec2[4](vec2(-0.25, -0.75), vec2(0.75, -0.25), vec2(0.25, 0.75),
                                 vec2(-0.75, 0.25));
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec4 s = texelFetch(u_ground_lookup, p, 0);
  // Each sample takes the pixel's farthest depth: what lies on the ground (a stain a hair
  // above it) passes the test in all of the pixel's samples, as it would against their own.
  vec4 share = texelFetch(u_ground_share, p, 0);
  gl_FragDepth = texelFetch(u_ground_depth, p, 0).r + share.a;
  float lit = 0.0;
  for (int k = 0; k < 4; ++k)
    lit += texture(u_shadow_map, vec3(s.xy + plv_taps[k] * u_shadow_params.y, s.z));
  float shadowed = 1.0 - u_shadow_params.x * (1.0 - lit * 0.25);
  float attenuation = s.w < 0.5 ? shadowed : (s.w < 1.5 ? 1.0 - u_shadow_params.x : 1.0);
  vec3 color = texelFetch(u_ground_light, p, 0).rgb + share.rgb * attenuation;
  color = clamp(color * u_exposure, 0.0, 1.0);
  plv_frag_color = s.w > 2.5 ? u_clear : vec4(plv_linear_to_srgb(color), 1.0);
}
)";

// Keeps the line count of what it removes, so compiler messages still point at the text.
std::string blank_keeping_lines(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c == '\n') out += '\n';
  return out;
}

// Both texts hold the whole shader except the functions that belong to the other stage. The flags
// record which functions the text defined: a missing vertex() or fragment() is simply not called,
// and a missing light() is replaced by plv_default_light.
struct StageTexts {
  std::string vertex, fragment;
  bool has_vertex = false, has_fragment = false, has_light = false;
};

// Cuts `void name() { ... }` out of `code`; returns whether it was there.
bool cut_function(std::string& code, const std::string& name) {
  // The name goes into the pattern as it is, so it must be a plain identifier. Both `()` and
  // `(void)` are accepted, and only the first match is cut.
  const std::regex head("\\bvoid\\s+" + name + "\\s*\\(\\s*(void)?\\s*\\)\\s*\\{");
  std::smatch m;
  if (!std::regex_search(code, m, head)) return false;
  const std::size_t start = static_cast<std::size_t>(m.position(0));
  std::size_t i = start + static_cast<std::size_t>(m.length(0));
  // The match ends just behind the opening brace, so the count starts at 1 and the function ends
  // where it reaches 0. Characters are counted without parsing, so braces in comments inside the
  // body have to balance as well. If the closing brace is missing, the cut runs to the end of the
  // text.
  int depth = 1;
  while (i < code.size() && depth > 0) {
    if (code[i] == '{') ++depth;
    if (code[i] == '}') --depth;
    ++i;
  }
  // A function spread over five lines leaves its four line breaks behind, so the code below it
  // keeps its line numbers.
  code.replace(start, i - start, blank_keeping_lines(code.substr(start, i - start)));
  return true;
}

StageTexts split_stages(std::string code, LightingOptions& lighting, bool& discards) {
  // #pragma lines choose the lighting; they are taken out of the text.
  static const std::regex pragma(R"(^[ \t]*#[ \t]*pragma[ \t]+(\w+)(?:[ \t]+(\w+))?[ \t]*$)",
                                 std::regex::multiline);
  for (auto it = std::sregex_iterator(code.begin(), code.end(), pragma);
       it != std::sregex_iterator(); ++it) {
    const std::string key = (*it)[1].str(), value = (*it)[2].str();
    if (key == "diffuse" && value == "lambert") lighting.lambert = true;
    if (key == "specular" && value == "none") lighting.no_specular = true;
    if (key == "ambient" && value == "off") lighting.no_ambient = true;
    if (key == "unshaded") lighting.unshaded = true;
  }
  code = std::regex_replace(code, pragma, "");
  static const std::regex srgb_types(R"(\bsrgb_(vec3|vec4|sampler2D)\b)");
  // GLSL does not know the srgb_ types, so the compiler sees the plain ones, for example vec3 for
  // srgb_vec3. Which uniforms need linearising is taken later from the Shader's own uniform list,
  // not from this text.
  code = std::regex_replace(code, srgb_types, "$1");
  // A plain text search, so even a mention in a comment sets the flag. That costs the early depth
  // test and a surface call in the shadow pass, but the picture stays right; missing a real
  // discard would fill the holes in the shadow.
  discards = code.find("ALPHA_SCISSOR_THRESHOLD") != std::string::npos ||
             std::regex_search(code, std::regex(R"(\bdiscard\b)"));

  StageTexts t;
  // Helpers, uniforms and varyings stay in both copies. light() is cut from the vertex copy along
  // with fragment(), since only the fragment frame calls it.
  std::string vertex_code = code, fragment_code = code;
  t.has_fragment = cut_function(vertex_code, "fragment");
  t.has_light = cut_function(vertex_code, "light");
  t.has_vertex = cut_function(fragment_code, "vertex");
  // One `varying` declaration becomes the output of the vertex stage and the input of the fragment
  // stage, so names and types agree at link time.
  static const std::regex varying(R"(\bvarying\b)");
  t.vertex = std::regex_replace(vertex_code, varying, "out");
  t.fragment = std::regex_replace(fragment_code, varying, "in");
  return t;
}

// Continues behind the inserted text, so `to` may contain `from`, as it does when build_program_3d
// puts a layout in front of the plv_frag_color output. `from` must not be empty, or the search
// would never end.
std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

// Turns the PLV_IF_x / PLV_ELSE / PLV_END lines into preprocessor switches.
std::string switches(std::string text, const std::map<std::string, bool>& flags) {
  // The line break is part of the search, so a marker must be followed directly by it, with no
  // trailing blanks, and a name cannot match the start of a longer one. A marker whose name is not
  // in `flags` stays in the text and makes the compile fail.
  for (const auto& [name, on] : flags)
    text =
        replace_all(text, "PLV_IF_" + name + "\n", std::string("#if ") + (on ? "1" : "0") + "\n");
  text = replace_all(text, "PLV_ELSE\n", "#else\n");
  text = replace_all(text, "PLV_END\n", "#endif\n");
  return text;
}

}  // namespace

unsigned link_program_3d(const std::string& vertex, const std::string& fragment,
                         std::string* error) {
  static_assert(kAttributeCount3D == 10, "one name per attribute slot");
  // The names stand in the order of VertexAttribute3D. The assert above notices a changed count,
  // but not two names in swapped places.
  return link_gl_program(vertex, fragment,
                         {"a_position", "a_normal", "a_tangent", "a_uv", "a_color", "a_inst0",
                          "a_inst1", "a_inst2", "a_inst_color", "a_inst_custom"},
                         error);
}

// On failure the result still carries the pass, the variant, the lighting options and `discards`,
// with id 0 and the uniform locations at -1. On success the new program is left as the current
// one, so a caller must not rely on the program it had bound before.
Program3D build_program_3d(const std::string& version_line, const Shader& shader, Pass3D pass,
                           const ProgramVariant& variant, std::string* error) {
  Program3D p;
  p.pass = pass;
  p.variant = variant;
  StageTexts stages = split_stages(shader.code(), p.lighting, p.discards);
  const bool shadow = pass == Pass3D::Shadow;
  const bool lit = !p.lighting.unshaded;
  const std::map<std::string, bool> flags = {
      {"RETRO", !p.lighting.lambert},
      {"SPECULAR", !p.lighting.no_specular},
      {"RADIANCE", !p.lighting.no_specular && variant.radiance},
      {"AMBIENT", !p.lighting.no_ambient},
      {"LIT", lit},
      {"SHADOW_PASS", shadow},
      {"INSTANCED", variant.instanced},
      {"TRANSPARENT", variant.transparent},
      // A discard anywhere in a program turns off the early depth test; only texts that cut
      // holes pay for it.
      {"SCISSOR", p.discards},
      {"SPLIT", variant.split_shadow && !shadow},
  };
  std::string vertex_main =
      replace_all(kVertexMain, "PLV_CALL_VERTEX", stages.has_vertex ? "vertex();" : "");
  // The shadow pass runs the surface only where it can cut holes.
  const bool call_fragment = stages.has_fragment && (!shadow || p.discards);
  std::string fragment_tail =
      replace_all(kFragmentTail, "PLV_CALL_FRAGMENT", call_fragment ? "fragment();" : "");
  // One block per lamp with constant indices, the shadow only where it falls: the software
  // rasteriser runs both sides of a branch, so what a frame does not need is not compiled in.
  std::string lamps;
  // The same condition as the SPLIT flag above. If they differed, the shader would write outputs
  // that its head does not declare, or declare outputs that it never writes.
  const bool split = variant.split_shadow && !shadow;
  // The limit keeps the constant indices inside the uniform arrays. With no lamps the block stays
  // empty and only ambient light, reflection and emission remain.
  for (int k = 0; k < std::min(variant.lamps, kMaxLamps3D); ++k) {
    const std::string i = std::to_string(k);
    // A light() in the text replaces the default model for every lamp and must add its result to
    // DIFFUSE_LIGHT and SPECULAR_LIGHT. Otherwise the lamp's bit picks the constant:
    // specular_lamps = 5 (binary 101) passes true for lamps 0 and 2 and false for lamp 1.
    const std::string call =
        stages.has_light ? std::string("light();")
                         : std::string("plv_default_light(") +
                               ((variant.specular_lamps >> k) & 1 ? "true" : "false") + ");";
    // Light functions add to running sums, so the sums of the other lamps are set aside, zeroed
    // for this call and put back; what the call added is then this lamp's share alone. At most one
    // lamp takes this path, so the plv_kept_ variables are declared only once in main().
    if (split && variant.shadow_lamp == k) {
      // The shadow lamp's share on its own, unshadowed: the ground layer weighs it later.
      lamps += "  LIGHT = -u_lamp_direction[" + i + "];\n  LIGHT_COLOR = u_lamp_color[" + i +
               "];\n  SPECULAR_AMOUNT = u_lamp_specular[" + i +
               "];\n  ATTENUATION = 1.0;\n"
               "  vec3 plv_kept_diffuse = DIFFUSE_LIGHT, plv_kept_specular = SPECULAR_LIGHT;\n"
               "  DIFFUSE_LIGHT = vec3(0.0);\n  SPECULAR_LIGHT = vec3(0.0);\n  " +
               call +
               "\n  plv_split_diffuse = DIFFUSE_LIGHT;\n  plv_split_specular = SPECULAR_LIGHT;\n"
               "  DIFFUSE_LIGHT = plv_kept_diffuse;\n  SPECULAR_LIGHT = plv_kept_specular;\n"
               "  plv_split_lookup_at = plv_shadow_lookup(geometric_normal, LIGHT);\n";
      continue;
    }
    // u_lamp_direction points the way the light travels, LIGHT towards the lamp, hence the minus
    // sign. LIGHT has to be set before ATTENUATION, which passes it to plv_shadow. The shadow test
    // uses the geometric normal, so a normal map does not shift the shadow's edge. A shadow_lamp
    // of -1 matches no lamp, and each gets an attenuation of 1.0.
    lamps +=
        "  LIGHT = -u_lamp_direction[" + i + "];\n  LIGHT_COLOR = u_lamp_color[" + i +
        "];\n  SPECULAR_AMOUNT = u_lamp_specular[" + i + "];\n  ATTENUATION = " +
        (variant.shadow_lamp == k ? "plv_shadow(geometric_normal, LIGHT)" : "1.0") + ";\n  " +
        (stages.has_light ? std::string("light();")
                          : std::string("plv_default_light(") +
                                ((variant.specular_lamps >> k) & 1 ? "true" : "false") + ");") +
        "\n";
  }
  // The marker sits inside the lit part of the colour pass, so for a shadow pass or an unshaded
  // text the preprocessor drops the blocks written above.
  fragment_tail = replace_all(fragment_tail, "PLV_LAMPS\n", lamps);
  fragment_tail = switches(fragment_tail, flags);
  vertex_main = switches(vertex_main, flags);
  // The text's line numbers in compiler messages count from 1.
  const std::string vertex = version_line + "\n" + kBuiltins + kVertexHead + "#line 1\n" +
                             stages.vertex + "\n" + vertex_main;
  std::string head = kFragmentHead;
  // With several outputs each needs a fixed location, which must match the order of the target's
  // colour attachments: 0 the light without the shadow lamp, 1 that lamp's share with the depth
  // spread in alpha, 2 the shadow lookup.
  if (split)
    head = replace_all(head, "out vec4 plv_frag_color;\n",
                       "layout(location = 0) out vec4 plv_frag_color;\n"
                       "layout(location = 1) out vec4 plv_split_lit;\n"
                       "layout(location = 2) out vec4 plv_split_lookup;\n");
  // GLSL wants the version line first. The line break added after the stage text keeps a last line
  // that ends in a // comment from swallowing the start of the frame.
  const std::string fragment =
      version_line + "\n" + kBuiltins + head + "#line 1\n" + stages.fragment + "\n" + fragment_tail;
  p.id = link_program_3d(vertex, fragment, error);
  if (!p.id) return p;

  const auto& g = gl();
  // A name that the compiler dropped gives -1, and GL ignores a uniform set at -1, so no location
  // needs a check. For the lamp arrays the bare name gives the location of element 0, from which a
  // whole array can be uploaded.
  auto loc = [&](const char* name) { return g.GetUniformLocation(p.id, name); };
  p.model = loc("u_model");
  p.view = loc("u_view");
  p.inv_view = loc("u_inv_view");
  p.projection = loc("u_projection");
  p.viewport = loc("u_viewport");
  p.time = loc("TIME");
  p.depth_offset = loc("u_depth_offset");
  p.view_back = loc("u_view_back");
  p.lamp_direction = loc("u_lamp_direction");
  p.lamp_color = loc("u_lamp_color");
  p.lamp_specular = loc("u_lamp_specular");
  p.shadow_matrix = loc("u_shadow_matrix");
  p.shadow_params = loc("u_shadow_params");
  p.ambient = loc("u_ambient");
  p.exposure = loc("u_exposure");
  p.radiance_lods = loc("u_radiance_lods");
  // Uniform1i acts on the current program, and the value stays with the program, so the units need
  // setting only once. Both samplers would otherwise start at unit 0, and GL refuses to draw with
  // two samplers of different types on one unit.
  g.UseProgram(p.id);
  g.Uniform1i(loc("u_shadow_map"), kShadowMapUnit3D);
  g.Uniform1i(loc("u_radiance"), kRadianceUnit3D);
  p.user = shader_uniforms(p.id, &shader, {"TIME"});
  // Reads the types as the text declared them, since split_stages has already removed the srgb_
  // prefix from the code that was compiled.
  for (const auto& [name, info] : shader.uniforms())
    if (info.type.starts_with("srgb_")) p.srgb.insert(name);
  return p;
}

unsigned build_layer_program(const std::string& version_line, int color_unit, int depth_unit,
                             std::string* error) {
  const unsigned id = link_program_3d(version_line + "\n" + kFullScreenTriangleVertex,
                                      version_line + "\n" + kLayerFragment, error);
  if (!id) return 0;
  const auto& g = gl();
  // The program must be current before its units are set, and it stays current on return.
  g.UseProgram(id);
  g.Uniform1i(g.GetUniformLocation(id, "u_layer_color"), color_unit);
  g.Uniform1i(g.GetUniformLocation(id, "u_layer_depth"), depth_unit);
  return id;
}

GroundProgram build_ground_program(const std::string& version_line, int shadow_unit, int first_unit,
                                   std::string* error) {
  GroundProgram p;
  // kBuiltins supplies the precision lines and plv_linear_to_srgb, so the ground is encoded with
  // the same curve as surfaces drawn directly.
  p.id = link_program_3d(version_line + "\n" + kFullScreenTriangleVertex,
                         version_line + "\n" + kBuiltins + kGroundFragment, error);
  if (!p.id) return p;
  const auto& g = gl();
  g.UseProgram(p.id);
  g.Uniform1i(g.GetUniformLocation(p.id, "u_shadow_map"), shadow_unit);
  // The order here fixes the texture units: with first_unit 4 the light is read from unit 4, the
  // share from 5, the lookup from 6 and the depth from 7. shadow_unit must lie outside these four.
  const char* layers[] = {"u_ground_light", "u_ground_share", "u_ground_lookup", "u_ground_depth"};
  for (int i = 0; i < 4; ++i) g.Uniform1i(g.GetUniformLocation(p.id, layers[i]), first_unit + i);
  p.shadow_params = g.GetUniformLocation(p.id, "u_shadow_params");
  p.exposure = g.GetUniformLocation(p.id, "u_exposure");
  p.clear = g.GetUniformLocation(p.id, "u_clear");
  return p;
}

SkyProgram build_sky_program(const std::string& version_line, const Shader& sky,
                             std::string* error) {
  SkyProgram p;
  const std::string vertex = version_line + "\n" + kFullScreenTriangleVertex;
  // The sky text stands before kSkyMain because GLSL needs sky() declared before main() calls it.
  // The #line makes compiler messages count from the first line of the sky text.
  const std::string fragment =
      version_line + "\n" + kSkyHead + "#line 1\n" + sky.code() + "\n" + kSkyMain;
  p.id = link_program_3d(vertex, fragment, error);
  if (!p.id) return p;
  const auto& g = gl();
  // Only locations are looked up here and no uniform is set, so the caller makes the program
  // current and sets face, size, roughness and samples for each face and mip level it bakes.
  p.face = g.GetUniformLocation(p.id, "u_face");
  p.size = g.GetUniformLocation(p.id, "u_size");
  p.roughness = g.GetUniformLocation(p.id, "u_roughness");
  p.samples = g.GetUniformLocation(p.id, "u_samples");
  p.user = shader_uniforms(p.id, &sky, {"TIME"});
  return p;
}

}  // namespace engine
