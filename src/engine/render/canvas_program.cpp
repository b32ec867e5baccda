/*
 * Assembles the canvas and light map shader programs from GLSL text pieces, links them, records
 * their uniform locations and writes values into those uniforms. A canvas program is a block of
 * defines, a fixed head, the light code, the caller's shader body and a tail whose main() runs the
 * body's fragment() and then adds the light. The light map's program reuses the same light
 * functions, so a light's share is worked out alike in both. Uniform writes go to whichever
 * program is in use: a successful build leaves the new program in use, and the upload functions
 * expect the program owning the location to be current.
 */
#include "engine/render/canvas_program.hpp"

#include <array>
#include <cstring>
#include <vector>

#include "engine/app/gl_functions.hpp"
#include "engine/core/startup_timing.hpp"
#include "engine/render/gl_program_build.hpp"
#include "engine/render/light_2d.hpp"
#include "engine/render/light_map.hpp"

namespace engine {
namespace {

// The version line is put in front at build time, so the text must not carry one. Plain vertices
// arrive in screen pixels already; instanced ones first go through the instance's two matrix rows
// and then u_item_transform. In a row, xy is the linear part and w the offset, z being unread:
// a_inst_x = (2, 0, 0, 10) takes the position (3, 5) to x = 16. On a screen 800 wide, x = 200
// becomes 200 / 800 * 2 - 1 = -0.5. Pixel y runs downwards, so it is negated unless u_flip_y is
// above 0.5.
constexpr const char* kVertexFrame = R"(
in vec2 a_position;
in vec2 a_uv;
in vec4 a_color;
in vec4 a_clamp;
in vec4 a_inst_x;
in vec4 a_inst_y;
in vec4 a_inst_color;
in vec4 a_inst_custom;
uniform vec2 u_screen;
uniform float u_flip_y;
uniform bool u_instanced;
uniform mat3 u_item_transform;
uniform mat3 u_screen_to_local;
uniform mat3 u_screen_to_canvas;
uniform vec2 u_texture_size;
out vec2 v_uv;
out vec2 v_uvn;
out vec2 v_screen_uv;
out vec2 v_local;
out vec2 v_canvas;
out vec4 v_color;
out vec4 v_clamp;
out vec4 v_custom;
out vec2 v_screen;
flat out int v_instance;
void main() {
  vec2 p = a_position;
  vec4 c = a_color;
  v_custom = vec4(0.0);
  v_instance = 0;
  if (u_instanced) {
    p = vec2(dot(a_inst_x.xy, a_position) + a_inst_x.w, dot(a_inst_y.xy, a_position) + a_inst_y.w);
    p = (u_item_transform * vec3(p, 1.0)).xy;
    c *= a_inst_color;
    v_custom = a_inst_custom;
    v_instance = gl_InstanceID;
  }
  vec2 ndc = p / u_screen * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, u_flip_y > 0.5 ? ndc.y : -ndc.y, 0.0, 1.0);
  v_uv = a_uv;
  // What a shader reads of its place, worked out per vertex: each is affine in the position,
  // so interpolated it is what the pixel would work out (within a rounding step), and the
  // software rasteriser spares a division or a matrix product on every pixel. The texel read
  // keeps its own division: nearest sampling on a texel's edge would flip with the rounding.
  v_uvn = a_uv / u_texture_size;
  v_screen_uv = p / u_screen;
  v_local = (u_screen_to_local * vec3(p, 1.0)).xy;
  v_canvas = (u_screen_to_canvas * vec3(p, 1.0)).xy;
  v_color = c;
  v_clamp = a_clamp;
  v_screen = p;
}
)";

// UVs arrive in texels; clamping to half a texel inside the region keeps filtering from reading
// neighbours in an atlas or sprite sheet.
constexpr const char* kFragmentHead = R"(
precision highp float;
precision highp int;
uniform sampler2D TEXTURE;
uniform sampler2D SCREEN_TEXTURE;
uniform vec2 u_texture_size;
uniform vec2 u_screen;
uniform float TIME;
uniform mat3 u_screen_to_local;
uniform mat3 u_screen_to_canvas;
uniform vec4 u_canvas_modulate;
in vec2 v_uv;
in vec2 v_uvn;
in vec2 v_screen_uv;
in vec2 v_local;
in vec2 v_canvas;
in vec4 v_color;
in vec4 v_clamp;
in vec4 v_custom;
in vec2 v_screen;
flat in int v_instance;
out vec4 plv_frag_color;
vec4 COLOR;
vec4 VERTEX_COLOR;
vec2 UV;
vec2 TEXTURE_PIXEL_SIZE;
vec2 SCREEN_UV;
vec2 SCREEN_PIXEL_SIZE;
vec4 FRAGCOORD;
vec2 LOCAL_POSITION;
vec2 CANVAS_POSITION;
int INSTANCE_ID;
vec4 INSTANCE_CUSTOM;
)";

// What a lit program reads of its lights; the light map's program reads the same.
constexpr const char* kLightUniforms = R"(
uniform int u_light_count;
uniform vec4 u_light_pos[15];
uniform vec4 u_light_color[15];
uniform vec4 u_light_shadow[15];
uniform ivec2 u_light_info[15];
uniform float u_light_smooth[15];
uniform sampler2D u_light_tex0;
uniform sampler2D u_light_tex1;
uniform sampler2D u_light_tex2;
uniform sampler2D u_light_tex3;
uniform mediump sampler2DArray u_light_array;
uniform mediump sampler2DArray u_shadow_maps;
uniform highp sampler2D u_light_map;
uniform highp sampler2D u_light_map_wide;
uniform vec3 u_map_color[8];
)";

// The light that reaches the canvas point p, summed over the draw's lights.
constexpr const char* kLightSum = R"(
#if PLV_LIT && PLV_LIGHT_PICTURES >= 0
// The rasteriser takes every branch for every fragment: each picture named here is sampled for
// each light, so the program names only as many as its batch's lights use, or one array of
// them all.
vec4 plv_light_texture(int slot, vec2 uv) {
#if PLV_LIGHT_PICTURES == 1
  return texture(u_light_array, vec3(uv, float(slot)));
#elif PLV_LIGHT_PICTURES == 2
  return slot == 0 ? texture(u_light_tex0, uv) : texture(u_light_tex1, uv);
#else
  if (slot == 0) return texture(u_light_tex0, uv);
  if (slot == 1) return texture(u_light_tex1, uv);
  if (slot == 2) return texture(u_light_tex2, uv);
  return texture(u_light_tex3, uv);
#endif
}
// The share of a shadowed light that reaches p, traced into its layer of the shadow maps
// before the frame (the taps that see the light, over their count) at the centres of blocks of
// PLV_SHADOW_TEXEL pixels, and read between them.
float plv_shadow(vec2 p, int layer, float smoothing) {
  vec2 at = p / (PLV_SHADOW_TEXEL * vec2(textureSize(u_shadow_maps, 0).xy));
  return texture(u_shadow_maps, vec3(at, float(layer))).r;
}
// How much of light i's picture falls on p.
vec3 plv_light_amount(int i, vec2 p) {
  vec2 half_size = u_light_pos[i].zw;
  vec2 q = (p - u_light_pos[i].xy) / max(half_size, vec2(1e-4));
  if (u_light_info[i].x >= 0) {
    vec2 luv = q * 0.5 + 0.5;
    vec4 t = plv_light_texture(u_light_info[i].x, luv);
    bool inside = all(greaterThanEqual(luv, vec2(0.0))) && all(lessThanEqual(luv, vec2(1.0)));
    return inside ? t.rgb * t.a : vec3(0.0);
  }
  return vec3(clamp(1.0 - length(q), 0.0, 1.0));
}
vec3 plv_lights(vec2 p) {
  vec3 light = vec3(0.0);
#if PLV_LIGHT_PICTURES == 0 || PLV_LIGHT_MAP
  // The shares of p of the lights in the light map, in their colours; the loop below runs over
  // the others.
  vec2 at = p / (PLV_LIGHT_MAP_TEXEL * vec2(textureSize(u_light_map, 0)));
  vec4 w = texture(u_light_map, at);
  light = w.x * u_map_color[0] + w.y * u_map_color[1] + w.z * u_map_color[2] +
          w.w * u_map_color[3];
#if PLV_LIGHT_MAP_WIDE
  // The channels of the map's second texture, read only where a light of it reaches.
  w = texture(u_light_map_wide, at);
  light += w.x * u_map_color[4] + w.y * u_map_color[5] + w.z * u_map_color[6] +
           w.w * u_map_color[7];
#endif
#endif
#if PLV_LIGHT_PICTURES != 0
  for (int i = 0; i < u_light_count; ++i) {
    vec3 amount = plv_light_amount(i, p);
    vec3 lit = u_light_color[i].rgb;
    // Where none of the light arrives its shadow need not be read.
    if (u_light_info[i].y >= 0 && any(greaterThan(amount, vec3(0.0)))) {
      float v = plv_shadow(p, u_light_info[i].y, u_light_smooth[i]);
      // The shadow colour's alpha is how much of the light the shadow takes away.
      lit = mix(lit, u_light_shadow[i].rgb, u_light_shadow[i].a * (1.0 - v));
    }
    light += amount * lit;
  }
#endif
  return light;
}
#endif
)";

// The light map's program: the share of light 0 (grey picture, black shadow) that reaches each
// pixel, its colour left out, so the map holds while the light only changes colour or energy.
constexpr const char* kLightMapMain = R"(
out vec4 plv_frag_color;
void main() {
  vec2 p = gl_FragCoord.xy * PLV_LIGHT_MAP_TEXEL;
  float share = plv_light_amount(0, p).r;
  if (u_light_info[0].y >= 0 && share > 0.0)
    share *= 1.0 - u_light_shadow[0].a * (1.0 - plv_shadow(p, u_light_info[0].y, u_light_smooth[0]));
  plv_frag_color = vec4(share);
}
)";

// The shadow trace of one light, for the shadow maps' program.
constexpr const char* kShadowTrace = R"(
uniform highp sampler2D u_edges;
uniform int u_edge_count[4];
// The occluders each 16-pixel tile of the map needs, listed in u_edges from its row u_tiles.w
// on (16 floats a tile: the count, then where each occluder's entry starts), tiles counted
// from pixel u_tiles.xy, u_tiles.z to a row. With u_tiles.w < 0 every pixel walks the whole row.
uniform ivec4 u_tiles;
float plv_tile_float(int k) {
  int width = textureSize(u_edges, 0).x;
  int texel = k / 4;
  return texelFetch(u_edges, ivec2(texel % width, u_tiles.w + texel / width), 0)[k % 4];
}
float plv_cross(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }
// The edge rows hold, per occluder, its bounding box, its edge count and its box's distance from
// the light, and then its edges; the occluders nearest the light come first.
// Whether the segment p..l crosses one of the `count` edges from `first` on.
bool plv_crosses(vec2 p, vec2 l, int first, int count, int slot) {
  vec2 r = l - p;
  for (int k = first; k < first + count; ++k) {
    vec4 edge = texelFetch(u_edges, ivec2(k, slot), 0);
    vec2 a = edge.xy;
    vec2 s = edge.zw - a;
    float d = plv_cross(r, s);
    if (abs(d) < 1e-6) continue;
    float t = plv_cross(a - p, s) / d;
    float u = plv_cross(a - p, r) / d;
    if (t > 0.0 && t < 1.0 && u >= 0.0 && u <= 1.0) return true;
  }
  return false;
}
bool plv_box_misses(vec2 lo, vec2 hi, vec4 box) {
  return any(lessThan(hi, box.xy)) || any(greaterThan(lo, box.zw));
}
// Share of the light that reaches p: one ray to the light, or five taps across a light of width
// `smoothing`. Each occluder is read once for all taps: one whose box the taps' fan misses is
// passed over whole (a crossing lies in both boxes), a tap already blocked looks no further,
// and once every tap is blocked the walk ends.
float plv_visibility(vec2 p, vec2 l, int slot, float smoothing) {
  // The occluders p's tile lists, in the row's order, or all of them.
  int list = -1, listed = 0;
  if (u_tiles.w >= 0) {
    ivec2 tile = (ivec2(p) - u_tiles.xy) / 16;
    list = (tile.y * u_tiles.z + tile.x) * 16;
    listed = int(plv_tile_float(list));
  }
  vec2 dir = l - p;
  vec2 side = smoothing > 0.0 && length(dir) > 0.0 ? normalize(vec2(-dir.y, dir.x)) : vec2(0.0);
  int taps = smoothing > 0.0 ? 5 : 1;
  vec2 tap_light[5];
  for (int t = 0; t < 5; ++t)
    tap_light[t] = taps == 1 ? l : l + side * (float(t - 2) * 0.25 * smoothing);
  vec2 fan_lo = min(p, min(tap_light[0], tap_light[4]));
  vec2 fan_hi = max(p, max(tap_light[0], tap_light[4]));
  bool blocked[5] = bool[5](false, false, false, false, false);
  // No point of a ray from p to a tap lies farther than this from the light, with half a pixel
  // to spare for rounding.
  float ray_reach = max(length(dir), 0.5 * smoothing) + 0.5;
  int n = u_edge_count[slot];
  int e = 0;
  for (int i = 0; list >= 0 ? i < listed : e < n; ++i) {
    if (list >= 0) e = int(plv_tile_float(list + 1 + i));
    vec4 box = texelFetch(u_edges, ivec2(e, slot), 0);
    int first = e + 2;
    vec4 head = texelFetch(u_edges, ivec2(e + 1, slot), 0);
    int count = int(head.x);
    e = first + count;
    // The row runs nearest the light first: here and after it, nothing is within a ray's reach.
    if (head.y > ray_reach) break;
    if (plv_box_misses(fan_lo, fan_hi, box)) continue;
    bool all_blocked = true;
    for (int t = 0; t < taps; ++t) {
      if (blocked[t] || plv_box_misses(min(p, tap_light[t]), max(p, tap_light[t]), box)) {
        all_blocked = all_blocked && blocked[t];
        continue;
      }
      blocked[t] = plv_crosses(p, tap_light[t], first, count, slot);
      all_blocked = all_blocked && blocked[t];
    }
    // In full shadow no later occluder can change the answer.
    if (all_blocked) break;
  }
  float lit = 0.0;
  for (int t = 0; t < taps; ++t) lit += blocked[t] ? 0.0 : 1.0;
  return lit / float(taps);
}
)";

constexpr const char* kFragmentTail = R"(
#if PLV_PICTURE
// A picture's quad lies texel for pixel: a plain copy, which the rasteriser does fastest.
void main() {
  plv_frag_color = texture(TEXTURE, v_uv / u_texture_size);
}
#else
void main() {
  VERTEX_COLOR = v_color;
#if PLV_FLAT
  UV = vec2(0.0);
  COLOR = v_color;
#else
  // The texel read stays half a texel inside the source region, so filtering never bleeds
  // past it; UV itself runs across the whole item, as a shader measures its rectangle by it
  // (on a one-texel texture the clamped coordinate would stand still).
  vec2 lo = min(v_clamp.xy + 0.5, v_clamp.zw);
  vec2 hi = max(v_clamp.zw - 0.5, lo);
  UV = v_uvn;
  COLOR = texture(TEXTURE, clamp(v_uv, lo, hi) / u_texture_size) * v_color;
#endif
  TEXTURE_PIXEL_SIZE = 1.0 / u_texture_size;
  SCREEN_UV = v_screen_uv;
  SCREEN_PIXEL_SIZE = 1.0 / u_screen;
  FRAGCOORD = gl_FragCoord;
  LOCAL_POSITION = v_local;
  CANVAS_POSITION = v_canvas;
  INSTANCE_ID = v_instance;
  INSTANCE_CUSTOM = v_custom;
  fragment();
#if PLV_LIT && PLV_LIGHT_PICTURES < 0
  // What the lit sum leaves where no light adds anything (c * m + c * 0), without reading one.
  COLOR.rgb = COLOR.rgb * u_canvas_modulate.rgb;
  COLOR.a *= u_canvas_modulate.a;
#elif PLV_LIT
  {
    vec3 light = plv_lights(v_screen);
    COLOR.rgb = COLOR.rgb * u_canvas_modulate.rgb + COLOR.rgb * light;
    COLOR.a *= u_canvas_modulate.a;
  }
#endif
  // Alpha above 1 saturates (an 8-bit target would clamp it anyway).
  plv_frag_color = vec4(COLOR.rgb, clamp(COLOR.a, 0.0, 1.0));
}
#endif
)";

// Finds the light uniforms of a linked program and sets its light samplers' units; leaves the
// program in use.
void find_light_uniforms(CanvasProgram& p) {
  // Needs a program that has linked. A name the compiler has dropped from this variant yields
  // location -1, and GL ignores a write there, so one list serves lit and unlit programs alike.
  const auto& g = gl();
  auto loc = [&](const char* name) { return g.GetUniformLocation(p.id, name); };
  p.canvas_modulate = loc("u_canvas_modulate");
  p.light_count = loc("u_light_count");
  p.light_pos = loc("u_light_pos");
  p.light_color = loc("u_light_color");
  p.light_shadow = loc("u_light_shadow");
  p.light_info = loc("u_light_info");
  p.light_smooth = loc("u_light_smooth");
  p.map_color = loc("u_map_color");
  // Uniform1i writes to the program in use, so this has to come before the sampler units are set.
  // build_canvas_program relies on it as well for the samplers it sets after this call.
  g.UseProgram(p.id);
  g.Uniform1i(loc("u_shadow_maps"), kShadowMapTextureUnit);
  // u_light_array shares its unit with u_light_tex0 below. GL refuses to draw when two active
  // samplers of different types point at one unit; the light code avoids that by reading either
  // the array (PLV_LIGHT_PICTURES 1) or the separate textures, not both in one program.
  g.Uniform1i(loc("u_light_array"), kLightTextureUnit);
  g.Uniform1i(loc("u_light_map"), kLightMapTextureUnit);
  // The wide map sits on the unit right after the first map's, so nothing else may be bound to
  // that unit while a lit program draws.
  g.Uniform1i(loc("u_light_map_wide"), kLightMapTextureUnit + 1);
  for (int i = 0; i < kLightTextureSlots; ++i)
    g.Uniform1i(loc(("u_light_tex" + std::to_string(i)).c_str()), kLightTextureUnit + i);
}

}  // namespace

// The light map's texels read the shadow maps at theirs.
static_assert(LightMap::kTexel == kShadowMapTexel);

// The ".0" turns a whole number into a float literal, since GLSL ES does not convert ints to
// floats by itself: a texel size of 4 would become "4.0". Both constants must therefore stay
// integers; std::to_string of a float would give "4.000000", and the suffix would make that
// invalid. The text ends in a newline so that whatever follows starts on a line of its own.
std::string shadow_texel_define() {
  return "#define PLV_SHADOW_TEXEL " + std::to_string(kShadowMapTexel) +
         ".0\n#define PLV_LIGHT_MAP_TEXEL " + std::to_string(LightMap::kTexel) + ".0\n";
}

// Hands out static text that stays valid for the whole run. It holds uniforms and functions but no
// version line, default precision or main(); the caller supplies those and calls plv_visibility
// for each pixel.
const char* shadow_trace_glsl() {
  return kShadowTrace;
}

// The result has the light uniforms looked up but none of the screen, transform or user ones,
// whose locations keep their defaults. If linking fails, the returned id is 0 and no uniform is
// touched.
CanvasProgram build_light_map_program(const std::string& version_line, std::string* error) {
  const StartupPartTimer timer("shader compiles");
  CanvasProgram p;
  // Has to agree with the defines below, which are written out by hand here rather than derived
  // from the variant.
  p.variant = {true, false, false, 1};
  // The defines must come before the light code, whose #if lines test them. PLV_LIGHT_MAP is 0
  // because this program fills the map and must not sample it while drawing into it. The precision
  // lines stand here since kFragmentHead, which brings them to a canvas program, is left out;
  // kLightMapMain likewise declares its own output.
  const std::string fragment = version_line +
                               "\n#define PLV_LIT 1\n#define PLV_LIGHT_PICTURES 1\n"
                               "#define PLV_LIGHT_MAP 0\n#define PLV_LIGHT_MAP_WIDE 0\n" +
                               shadow_texel_define() +
                               "precision highp float;\nprecision highp int;\n" + kLightUniforms +
                               kLightSum + kLightMapMain;
  p.id = link_gl_program(version_line + "\n" + kFullScreenTriangleVertex, fragment, {}, error);
  if (p.id) find_light_uniforms(p);
  return p;
}

// `body` is pasted in at global scope between the head and the tail, so it can declare uniforms
// and helpers, and must define fragment() for the variants whose main() calls it. It is still
// compiled in the picture variant, though not run. On failure the returned program has id 0 but
// keeps its variant.
CanvasProgram build_canvas_program(const std::string& version_line, const std::string& body,
                                   std::string* error, const Shader* shader,
                                   CanvasProgramVariant variant) {
  const StartupPartTimer timer("shader compiles");
  const auto& g = gl();
  CanvasProgram p;
  p.variant = variant;
  // Each macro gets a value even when off, because GLSL ES rejects an undefined name in #if.
  // light_pictures picks the light code: below 0 leaves only the modulate, 0 reads the light map
  // alone, 1 samples one texture array, 2 chooses between two textures, and other counts choose
  // among four. With light_pictures 2 and light_map on, the map's lights are added first and the
  // loop then runs over the rest. Without PLV_LIT none of this is compiled, whatever the count
  // says.
  const std::string defines = std::string("#define PLV_LIT ") + (variant.lit ? "1" : "0") +
                              "\n#define PLV_FLAT " + (variant.flat ? "1" : "0") +
                              "\n#define PLV_PICTURE " + (variant.picture ? "1" : "0") +
                              "\n#define PLV_LIGHT_PICTURES " +
                              std::to_string(variant.light_pictures) + "\n#define PLV_LIGHT_MAP " +
                              (variant.light_map ? "1" : "0") + "\n#define PLV_LIGHT_MAP_WIDE " +
                              (variant.wide_light_map ? "1" : "0") + "\n" + shadow_texel_define();
  // The body's line numbers in compiler messages count from 1.
  const std::string fragment =
      version_line + "\n" + defines + kFragmentHead + kLightUniforms + kLightSum + "#line 1\n" +
      body + "\n" + kFragmentTail;
  p.id = link_gl_program(version_line + "\n" + kVertexFrame, fragment,
                         {"a_position", "a_uv", "a_color", "a_clamp", "a_inst_x", "a_inst_y",
                          "a_inst_color", "a_inst_custom"},
                         error);
  // Looking up uniforms or calling UseProgram makes no sense for id 0, so a failed build leaves
  // before either.
  if (!p.id) return p;
  auto loc = [&](const char* name) { return g.GetUniformLocation(p.id, name); };
  // Any of these may be -1 when the variant does not read the uniform, as with TIME in the picture
  // variant. Writes to -1 are ignored, so setting them needs no check per variant.
  p.screen = loc("u_screen");
  p.flip_y = loc("u_flip_y");
  p.instanced = loc("u_instanced");
  p.item_transform = loc("u_item_transform");
  p.texture_size = loc("u_texture_size");
  p.time = loc("TIME");
  p.screen_to_local = loc("u_screen_to_local");
  p.screen_to_canvas = loc("u_screen_to_canvas");
  find_light_uniforms(p);
  // The program is in use since find_light_uniforms; before that call these writes would land in
  // another program.
  g.Uniform1i(loc("TEXTURE"), 0);
  g.Uniform1i(loc("SCREEN_TEXTURE"), kScreenTextureUnit);

  p.user = shader_uniforms(p.id, shader, {"TIME", "TEXTURE", "SCREEN_TEXTURE"});
  return p;
}

// Can be called twice, as the id is cleared even when nothing could be deleted. Without current GL
// functions the program's name is simply dropped, with no GL call made. The uniform locations stay
// in the struct but mean nothing afterwards.
void destroy_canvas_program(CanvasProgram& program) {
  if (program.id && has_current_gl_functions()) gl().DeleteProgram(program.id);
  program.id = 0;
}

// Writes to the program in use. The fallback is a flat list of floats and must hold the array size
// times the components per element: a vec3 array of 2 reads six floats. With an empty fallback the
// uniform keeps the value it has.
void upload_fallback(const ProgramUniform& u) {
  if (u.fallback.empty()) return;
  const auto& g = gl();
  const float* f = u.fallback.data();
  switch (u.type) {
    case GL_FLOAT:
      g.Uniform1fv(u.location, u.size, f);
      break;
    case GL_FLOAT_VEC2:
      g.Uniform2fv(u.location, u.size, f);
      break;
    case GL_FLOAT_VEC3:
      g.Uniform3fv(u.location, u.size, f);
      break;
    case GL_FLOAT_VEC4:
      g.Uniform4fv(u.location, u.size, f);
      break;
    default: {  // int and bool kinds
      // GL rejects a float upload to an int uniform, so the stored floats are converted first; the
      // fraction is cut off, and 2.0 becomes 2.
      std::vector<int> ints(u.fallback.begin(), u.fallback.end());
      const int n = u.size;
      if (u.type == GL_INT_VEC2)
        g.Uniform2iv(u.location, n, ints.data());
      else if (u.type == GL_INT_VEC3)
        g.Uniform3iv(u.location, n, ints.data());
      else if (u.type == GL_INT_VEC4)
        g.Uniform4iv(u.location, n, ints.data());
      else
        g.Uniform1iv(u.location, n, ints.data());
    }
  }
}

namespace {

// Numbers per element of a uniform of GL type `type`.
int components(unsigned type) {
  // The result stays within 1 to 4, which upload_list depends on when it divides by it and uses
  // it, less one, as an index.
  switch (type) {
    case GL_FLOAT_VEC2:
    case GL_INT_VEC2:
    case GL_BOOL_VEC2:
      return 2;
    case GL_FLOAT_VEC3:
    case GL_INT_VEC3:
    case GL_BOOL_VEC3:
      return 3;
    case GL_FLOAT_VEC4:
    case GL_INT_VEC4:
    case GL_BOOL_VEC4:
      return 4;
    default:
      return 1;
  }
}

// A list of numbers fills the declared vectors in turn (a vec2 takes two each), through the GL
// call for that many components.
template <typename T, typename Call>
void upload_list(const ProgramUniform& u, const std::vector<T>& values,
                 const std::array<Call, 4>& by_components) {
  const int k = components(u.type);
  // Counts whole elements, not numbers: seven floats for a vec2 array of 4 give min(4, 7 / 2) = 3
  // elements, and the seventh float is dropped. The declared size is the upper bound because GL
  // reports an error for a count above 1 on a uniform that is no array. An empty or too short list
  // uploads nothing, and elements past n keep their earlier values.
  const int n = std::min(u.size, static_cast<int>(values.size()) / k);
  if (n > 0) by_components[static_cast<std::size_t>(k - 1)](u.location, n, values.data());
}

}  // namespace

// Writes to the program in use, which must be the one `u` was looked up in. The branch is picked
// by the C++ type the variant holds; the uniform's declared GL type is consulted where one C++
// type can feed several kinds of uniform, as with numbers, colours and lists.
void upload_shader_value(const ProgramUniform& u, const ShaderValue& value) {
  const auto& g = gl();
  const int loc = u.location;
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, float>) {
          g.Uniform1f(loc, v);
        } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, bool>) {
          // GL does not accept Uniform1i on a float uniform, so a whole number or a bool given for
          // one is converted: 3 is sent as 3.0, true as 1.0.
          if (u.type == GL_FLOAT)
            g.Uniform1f(loc, static_cast<float>(v));
          else
            g.Uniform1i(loc, static_cast<int>(v));
        } else if constexpr (std::is_same_v<T, Vector2>) {
          g.Uniform2f(loc, v.x, v.y);
        } else if constexpr (std::is_same_v<T, ShaderVec3>) {
          g.Uniform3f(loc, v[0], v[1], v[2]);
        } else if constexpr (std::is_same_v<T, ShaderVec4>) {
          g.Uniform4f(loc, v[0], v[1], v[2], v[3]);
        } else if constexpr (std::is_same_v<T, Color>) {
          // The call must match the declared vector size, so a vec3 uniform takes the colour
          // without its alpha.
          if (u.type == GL_FLOAT_VEC3)
            g.Uniform3f(loc, v.r, v.g, v.b);
          else
            g.Uniform4f(loc, v.r, v.g, v.b, v.a);
        } else if constexpr (std::is_same_v<T, std::vector<float>>) {
          // The order matters: the entry at index k - 1 must be the call for k components.
          upload_list(u, v, std::array{g.Uniform1fv, g.Uniform2fv, g.Uniform3fv, g.Uniform4fv});
        } else if constexpr (std::is_same_v<T, std::vector<int>>) {
          upload_list(u, v, std::array{g.Uniform1iv, g.Uniform2iv, g.Uniform3iv, g.Uniform4iv});
        } else if constexpr (std::is_same_v<T, std::vector<Vector2>>) {
          std::vector<float> f;
          for (const Vector2& e : v) f.insert(f.end(), {e.x, e.y});
          // The vectors are flattened, so (1, 2) and (3, 4) become 1, 2, 3, 4, while the count
          // given to GL is in vectors: 2 here, not 4. Entries beyond the declared array size are
          // left out.
          g.Uniform2fv(loc, std::min(u.size, static_cast<int>(v.size())), f.data());
        } else if constexpr (std::is_same_v<T, std::vector<ShaderVec4>>) {
          std::vector<float> f;
          for (const ShaderVec4& e : v) f.insert(f.end(), e.begin(), e.end());
          g.Uniform4fv(loc, std::min(u.size, static_cast<int>(v.size())), f.data());
        } else if constexpr (std::is_same_v<T, std::vector<Color>>) {
          std::vector<float> f;
          const bool vec3 = u.type == GL_FLOAT_VEC3;
          for (const Color& e : v) {
            // Alpha is packed only for a vec4, so the spacing fits the call below: three colours
            // make 9 floats for a vec3 array and 12 for a vec4 array. With alpha left in, a vec3
            // array would read it as the next colour's red.
            f.insert(f.end(), {e.r, e.g, e.b});
            if (!vec3) f.push_back(e.a);
          }
          const int n = std::min(u.size, static_cast<int>(v.size()));
          if (vec3)
            g.Uniform3fv(loc, n, f.data());
          else
            g.Uniform4fv(loc, n, f.data());
        } else if constexpr (std::is_same_v<T, ShaderTexture>) {
          // Bound by apply_shader_values, which hands the unit over as an int.
        }
      },
      value);
}

}  // namespace engine
