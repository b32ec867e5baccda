// The two clay programs as text: the tile program (one lump of clay on a square quad) and the
// wall program (the clay wall with the board's well and a hollow under every cell). Both work
// in straight alpha; nothing reads back what they draw. Both read the relief's height where they
// read its normal map: with `relief_in_alpha` 1 from the normal map's alpha, which carries the
// same heights, one texture read a pixel less than from `relief_tex`.

#include "themes/zudev/materials_2d/clay_art.hpp"

#include <cmath>

namespace themes {

// p = 2u - 1 across the 88-unit quad (one unit of p is 44 layout units), y downwards; the
// unpressed lump is 1.602 units across with corners of about 0.235.
const std::string_view ClayArt::SURFACE_CODE = R"(
uniform sampler2D grain_tex;
uniform sampler2D relief_tex;
#pragma specialise(relief_in_alpha)
uniform int relief_in_alpha = 0;
uniform sampler2D grain_normal;
uniform float seed = 0.0;
uniform float press = 0.0;
#pragma specialise(instanced)
uniform int instanced = 0;
// A tile's shape from its identity `seed`, worked out once per tile (ClayArt::set_identity):
// the tilt's cosine and sine and the half sides, then the corner and the thumb's place. The
// pools' lumps, each of its own identity, work them out at every pixel.
uniform vec4 lump_shape = vec4(1.0, 0.0, 0.801, 0.803);
uniform vec4 lump_marks = vec4(0.235, 0.0, 0.24, 0.0);
uniform float plastic = 0.0;
uniform float airborne = 0.0;
uniform int connections = 0;
uniform vec2 clay_uv_offset = vec2(0.0, 0.0);
uniform vec4 receiver_shadow = vec4(0.2, 0.4, 0.35, 1.0);

// sin of x within 7e-5: a triangle wave shaped by an odd quintic. The rasteriser's own sin
// costs several times as much, and at the wobble's depth of 0.004 the outline moves by 3e-7.
vec2 clay_sin(vec2 x) {
  vec2 k = 1.0 - 4.0 * abs(fract(x * 0.15915494 + 0.25) - 0.5);
  vec2 k2 = k * k;
  return k * (1.57032023 + k2 * (-0.64211411 + k2 * 0.07186168));
}

// Signed distance to a box of half extents b centred at the origin, corners rounded by r
// inside b: negative inside, 0 on the outline.
float box(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void fragment() {
  vec4 ink = VERTEX_COLOR;
  float k = seed;
  float s = press;
  vec4 shape = lump_shape;
  vec4 marks = lump_marks;
  if (instanced == 1) {
    k = seed + 23.0 * INSTANCE_CUSTOM.x;
    s = INSTANCE_CUSTOM.y;
    float a = 0.004 * sin(2.17 * k);
    shape = vec4(cos(a), sin(a), 0.801 + 0.002 * sin(1.4 * k), 0.801 + 0.002 * cos(1.9 * k));
    marks = vec4(0.235 + 0.016 * sin(0.7 * k), 0.26 * sin(1.7 * k), 0.24 * cos(2.4 * k), 0.0);
  }
  vec2 u = UV;
  // 1 and 2: quad coordinate and a slight tilt.
  vec2 p = 2.0 * u - 1.0;
  p = vec2(p.x * shape.x - p.y * shape.y, p.x * shape.y + p.y * shape.x);
  // 3. At the level a board tile's quad shows the grain (2 texels a pixel): it shifts the body
  // by under a level, so a smaller tray tile reading it there shows no difference, and one
  // fixed level costs one bilinear read where a level worked out per 2 x 2 pixels blends two.
  float g = textureLod(grain_tex, 0.73 * u + vec2(0.173, 0.319) * k, 1.0).r - 0.5;
  // 4. Outline wobble, and the sides bent under pressure.
  p += 0.004 * clay_sin(vec2(4.3 * p.y + k, 5.7 * p.x - 0.9 * k));
  p.x += 0.003 * s * clay_sin(vec2(3.5 * p.y + k)).x;
  // 5 and 6.
  vec2 b = shape.zw + s * vec2(0.004, -0.017);
  float r = marks.x - 0.026 * s;
  float d = box(p, b, r);
  // 7 and 8. Screen-space derivatives, with y downwards whatever way the target is flipped.
  float down = dFdy(SCREEN_UV.y) < 0.0 ? -1.0 : 1.0;
  vec2 slope_d = vec2(dFdx(d), dFdy(d) * down);
  float w = max(0.55 * (abs(slope_d.x) + abs(slope_d.y)), 0.004);
  float m = 1.0 - smoothstep(-w, w, d);
  vec2 e = slope_d / max(length(slope_d), 0.0001);
  // 9 and 10. The relief is fixed to the screen at rest and to the quad while airborne. From
  // 720 pixels across it is magnified (under a texel a pixel), so its top level is read
  // outright: no level worked out per 2 x 2 pixels, and the shifted read, whose coordinates
  // swing with the relief, stays as sharp as the first instead of blending in the next level.
  vec2 c = mix(SCREEN_UV, (88.0 * u + clay_uv_offset) / vec2(720.0, 1280.0), airborne);
  vec3 n = textureLod(grain_normal, c, 0.0).rgb * 2.0 - 1.0;
  c += 0.004 * n.xy;
  vec4 normal_texel = textureLod(grain_normal, c, 0.0);
  n = normal_texel.rgb * 2.0 - 1.0;
  // 11. Thumb dent.
  vec2 t = p - marks.yz;
  vec2 tt = t / vec2(0.34, 0.23);
  float dent = exp(-dot(tt, tt));
  // 12 and 13.
  vec2 texture_slope = 0.76 * n.xy - 0.10 * dent * t;
  vec2 rim_slope = e * smoothstep(-0.36, 0.02, d) * (1.38 - 0.50 * s);
  vec3 normal = normalize(vec3(rim_slope + 0.65 * texture_slope, 1.0));
  // 14. Light from the upper left, towards the viewer.
  vec3 light = normalize(vec3(-0.55, -0.69, 0.95));
  float diffuse = max(dot(normal, light), 0.0);
  // The ninth power by multiplying: the rasteriser's pow is a logarithm and an exponential.
  float b1 = max(dot(normal, normalize(light + vec3(0.0, 0.0, 1.0))), 0.0);
  float b4 = b1 * b1 * b1 * b1;
  float broad = b4 * b4 * b1;
  // 15. Body colour between the pigment's shade and the ink.
  vec3 pigment = ink.rgb / max(max(max(ink.r, ink.g), ink.b), 0.001);
  vec3 shade = ink.rgb * (0.53 + 0.18 * pigment);
  float h = relief_in_alpha == 1 ? normal_texel.a : textureLod(relief_tex, c, 0.0).r;
  vec3 body = mix(shade, ink.rgb, clamp(0.18 + 0.88 * diffuse + 0.11 * (h - 0.55), 0.0, 1.0));
  // 16 and 17.
  body += ink.rgb * (0.006 * g - 0.010 * dent);
  body += vec3(1.0, 0.96, 0.87) * (0.050 * broad);
  body *= 1.0 - 0.055 * smoothstep(-0.045, 0.01, d);
  // 18. The drop shadow, down and to the right, outside the lump only.
  float shadow_d = box(p - vec2(0.025, 0.082), b, r);
  float sigma = (1.0 - smoothstep(-0.015, 0.12, shadow_d)) * 0.22 * (1.0 - m) * (1.0 - airborne);
  // 19.
  float alpha = m + sigma;
  vec3 colour = (body * m + receiver_shadow.rgb * sigma) / max(alpha, 0.001);
  COLOR = vec4(colour, alpha * ink.a);
}
)";

namespace {

// Wall units are layout units of the backdrop, heights negative into the wall: the open wall
// at 0, the board's well at -15, a cell's hollow at -21.8. The quad coordinate is the drawn
// rectangle's own: the wall's rectangle is `extent` large, the floor's 618 units. `open_wall` 1
// is the program for the wall beyond the well's reach, where every height it would sculpt is
// exactly 0: the same pixels without the five sculpts a pixel. `sculpt_out` 1 writes the
// sculpted depth (0 to 21.8 units) and slopes (within 4 units a unit; the steepest, the well's
// rim over a hollow, is under 3) a pixel instead of the colour: the well's sculpture, worked
// out once for the board where it rests, which `baked_sculpt` 1 then reads back a texel a
// pixel. The texel for a pixel is found from the pixel's place relative to the board: where
// the board moves by whole pixels (its shake), every pixel finds the one worked out for its
// place.
constexpr std::string_view kWallCode = R"(
#pragma specialise(open_wall)
uniform int open_wall = 0;
#pragma specialise(sculpt_out)
uniform int sculpt_out = 0;
#pragma specialise(baked_sculpt)
uniform int baked_sculpt = 0;
uniform sampler2D sculpt_tex;
// Where the first texel's corner lies relative to the board (xy, wall units), and how far the
// texture's coordinates run a unit (zw: texels a unit over the texture's size).
uniform vec4 sculpt_place = vec4(0.0, 0.0, 1.0, 1.0);
uniform sampler2D relief_tex;
#pragma specialise(relief_in_alpha)
uniform int relief_in_alpha = 0;
uniform sampler2D grain_normal;
uniform vec2 extent = vec2(720.0, 1280.0);
uniform vec2 wall_offset = vec2(51.0, 212.0);
uniform vec4 board_rect = vec4(35.0, 226.0, 590.0, 590.0);
uniform float floor_layer = 0.0;
uniform float board_visible = 1.0;
// The lamp's direction, the same for every pixel of a frame: ClayArt::wall_lamp. At rest it
// points at (-0.68, -0.755, 0.95).
uniform vec3 lamp = vec3(-0.4889, -0.5428, 0.6830);
uniform vec4 top_tint = vec4(0.82, 0.90, 0.87, 1.0);
uniform vec4 bottom_tint = vec4(0.66, 0.80, 0.77, 1.0);

float box_sdf(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

// The wall's height at a point in wall units.
float sculpt(vec2 x) {
  vec2 l = x - board_rect.xy;
  vec2 half_board = 0.5 * board_rect.zw;
  // The well: a rounded square 12 units larger than the board on every side.
  float f = box_sdf(l - half_board, half_board + 12.0, 24.0);
  float well = 1.0 - smoothstep(-9.0, 10.0, f);
  float inside = (l.x >= 0.0 && l.x < board_rect.z && l.y >= 0.0 && l.y < board_rect.w) ? 1.0 : 0.0;
  // The cell's hollow, its outline and corners varied from cell to cell.
  vec2 cell = floor(l / 74.0);
  vec2 q = mod(l, 74.0) - 36.0;
  float kappa = 2.41 * cell.x + 7.13 * cell.y;
  q += 0.55 * vec2(sin(0.085 * q.y + kappa), cos(0.11 * q.x + kappa));
  float hollow = box_sdf(q, vec2(33.0), 9.5 + sin(kappa));
  return board_visible * (-15.0 * well - 6.8 * (1.0 - smoothstep(-5.0, 5.0, hollow)) * inside * well);
}

void fragment() {
  vec2 u = LOCAL_POSITION / mix(extent, vec2(618.0), floor_layer);
  // 1 to 3.
  vec2 x = mix(u * extent, 618.0 * u + wall_offset, floor_layer);
  float height = 0.0;
  vec2 gradient = vec2(0.0);
  if (open_wall == 0 && baked_sculpt == 1) {
    // A texel's centre, read nearest: its whole numbers, in floats (the rasteriser divides
    // integers one pixel at a time).
    vec4 b = texture(sculpt_tex, (x - board_rect.xy - sculpt_place.xy) * sculpt_place.zw) * 255.0;
    float shared_high = floor(b.a / 16.0 + 0.01);
    height = -21.8 / 255.0 * b.r;
    gradient = (16.0 * b.gb + vec2(shared_high, b.a - 16.0 * shared_high)) / 512.0 - 4.0;
  } else if (open_wall == 0) {
    height = sculpt(x);
    gradient = vec2(sculpt(x + vec2(1.5, 0.0)) - sculpt(x - vec2(1.5, 0.0)),
                    sculpt(x + vec2(0.0, 1.5)) - sculpt(x - vec2(0.0, 1.5))) / 3.0;
  }
  if (sculpt_out == 1) {
    // The depth in 8 bits, each slope in 12 (8 high bits of its own and 4 shared), in steps of
    // 1/512 from -4, so that a flat wall's slope is exactly 0.
    ivec2 g = clamp(ivec2(round((gradient + 4.0) * 512.0)), ivec2(0), ivec2(4095));
    COLOR = vec4(clamp(-height / 21.8, 0.0, 1.0), float(g.x / 16) / 255.0, float(g.y / 16) / 255.0,
                 float((g.x % 16) * 16 + g.y % 16) / 255.0);
    return;
  }
  // 4. Slopes and depths shift where the relief is read.
  vec2 c = (x + 8.0 * gradient + 0.42 * height * vec2(-0.38, -0.45)) / extent;
  c += 0.0035 * (texture(grain_normal, c).rg * 2.0 - 1.0);
  vec4 normal_texel = texture(grain_normal, c);
  vec3 n = normal_texel.rgb * 2.0 - 1.0;
  // 5 and 6.
  vec3 normal = normalize(vec3(0.58 * n.xy - 1.05 * gradient, 1.0));
  float diffuse = max(dot(normal, lamp), 0.0);
  // 7 to 11.
  float h = relief_in_alpha == 1 ? normal_texel.a : texture(relief_tex, c).r;
  vec3 base = mix(top_tint.rgb, bottom_tint.rgb, smoothstep(0.0, 1.0, x.y / extent.y));
  vec3 pigment = base / max(max(max(base.r, base.g), base.b), 0.001);
  vec3 shade = base * (0.73 + 0.10 * pigment);
  vec3 colour = mix(shade, base, clamp(0.15 + 0.88 * diffuse + 0.05 * (h - 0.55), 0.0, 1.0));
  colour *= 1.0 - 0.055 * clamp(-height / 21.8, 0.0, 1.0);
  COLOR = vec4(colour, 1.0);
}
)";

}  // namespace

const std::string_view ClayArt::BACKDROP_CODE = kWallCode;

void ClayArt::set_identity(engine::ShaderMaterial& material, float identity) {
  const float k = identity;
  const float a = 0.004f * std::sin(2.17f * k);
  material.set_shader_parameter("seed", identity);
  material.set_shader_parameter(
      "lump_shape", engine::ShaderVec4{std::cos(a), std::sin(a), 0.801f + 0.002f * std::sin(1.4f * k),
                                       0.801f + 0.002f * std::cos(1.9f * k)});
  material.set_shader_parameter("lump_marks", engine::ShaderVec4{0.235f + 0.016f * std::sin(0.7f * k),
                                                                 0.26f * std::sin(1.7f * k),
                                                                 0.24f * std::cos(2.4f * k), 0.0f});
}

std::array<engine::Rect2, 64> ClayArt::hollow_floors(engine::Vector2 board_corner) {
  // A hollow is at full depth 5 units inside its outline, a rounded square of half side 33
  // whose corners round by at most 10.5 and whose wobble moves it by at most 0.78: a point
  // 25.84 units from the middle both ways still lies that deep. The slopes tap 1.5 units
  // further, so a floor's corner may reach 24.34 units; 24 keeps a margin for the rounding.
  std::array<engine::Rect2, 64> floors;
  const engine::Vector2 half(HOLLOW_FLOOR_HALF, HOLLOW_FLOOR_HALF);
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      const engine::Vector2 middle =
          board_corner + engine::Vector2(HOLLOW_PITCH * float(column) + HOLLOW_CENTRE,
                                         HOLLOW_PITCH * float(row) + HOLLOW_CENTRE);
      floors[std::size_t(row * 8 + column)] = engine::Rect2(middle - half, 2.0f * half);
    }
  }
  return floors;
}

engine::ShaderVec3 ClayArt::wall_lamp(float clock, bool moving, float energy) {
  // It drifts with the clock and sways wider with the combo.
  const float tau = moving ? clock : 0.0f;
  const float x = -0.68f + std::sin(0.025f * tau) * (0.035f + 0.035f * energy);
  const float y = -0.78f + 0.025f * std::cos(0.019f * tau);
  const float z = 0.95f;
  const float length = std::sqrt(x * x + y * y + z * z);
  return {x / length, y / length, z / length};
}
const std::string_view ClayArt::FLOOR_CODE = kWallCode;

}  // namespace themes
