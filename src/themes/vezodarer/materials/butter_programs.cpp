// The Vezodarer programs as text. Every program writes straight alpha. The floor, button and
// tile run u = UV 0 to 1 across their textured rectangle; the backdrop, a plain rectangle,
// measures its own 0 to 1 from its local position and `extent`.

#include "themes/vezodarer/materials/butter_art.hpp"

namespace themes {

// The warm backdrop: a vertical blend, a wandering glow and five soft square puffs that drift
// further and show more with the combo. Like every backdrop it gives way to the look's quiet
// colours toward the tray and under the board's opaque frame.
const std::string_view ButterArt::BACKDROP_CODE = R"(
#include "themes/shared/background_clarity"
#include "themes/shared/board_cover"
// The frame's inputs: clock, motion and energy only reach the picture through the constants
// below, which the CPU works out from them once a frame (themes/art/shared/backdrop_constants).
uniform float clock = 0.0;
uniform float motion = 1.0;
uniform float energy = 0.0;
uniform vec2 extent = vec2(720.0, 1280.0);
uniform vec3 top_tint = vec3(1.0, 0.89, 0.42);
uniform vec3 bottom_tint = vec3(1.0, 0.92, 0.70);
uniform vec4 accent;
uniform int theme = 12;
// The same for every pixel: the glow's centre; each puff's centre, in units of a 720-unit wide
// screen; and how strongly the puffs show.
uniform vec2 glow = vec2(0.23, 0.28);
uniform vec2 puffs[5];
uniform float puff_strength = 0.010;
// 1 for the rows above the clarity band and clear of the board cover, drawn by a program of
// their own (themes/stage/stage_backdrop_rect): every pixel there shows full detail, so that
// program leaves out the band, the cover and the quiet colour.
#pragma specialise(above_band)
uniform int above_band = 0;

// A soft square puff: 1 at its centre, fading fast beyond its size (the fourth powers of the
// distances across and down in its size, as squares of squares, which need no abs). Its size
// is a constant: every component a pixel reads from the frame's values costs the rasteriser
// about as much as a multiplication.
float puff(vec2 w, vec2 centre, float inverse_side) {
  vec2 a = (w - centre) * inverse_side;
  vec2 a2 = a * a;
  return exp(-(a2.x * a2.x) - (a2.y * a2.y));
}

void fragment() {
  vec3 quiet = vec3(0.0);
  float clarity = 1.0;
  if (above_band == 0) {
    quiet = quiet_background(SCREEN_UV);
    clarity = background_presence(SCREEN_UV);
    if (clarity <= 0.0 || under_board(SCREEN_UV)) {
      COLOR = vec4(quiet, 1.0);
      return;
    }
  }
  vec2 u = clamp(LOCAL_POSITION / max(extent, vec2(1.0)), 0.0, 1.0);
  vec3 c = mix(top_tint, bottom_tint, smoothstep(0.0, 1.0, u.y));
  vec2 g = (u - glow) * vec2(1.1, 0.9);
  c += vec3(0.055, 0.040, 0.013) * exp(-3.2 * dot(g, g));
  float presence = puff_strength * (1.0 - 0.45 * smoothstep(0.70, 1.0, u.y));
  // One puff at a time with a constant index: a loop would fetch them by a variable index,
  // which costs the rasteriser more than the fetch saves. Their sum is tinted once: the puffs
  // are a fifth of every pixel's work, and the tint and strength five times over a tenth.
  vec2 w = u * (extent / 720.0);
  float puffed = puff(w, puffs[0], 1.0 / 0.075) + puff(w, puffs[1], 1.0 / 0.088) +
                 puff(w, puffs[2], 1.0 / 0.101) + puff(w, puffs[3], 1.0 / 0.114) +
                 puff(w, puffs[4], 1.0 / 0.127);
  c += vec3(0.65, 0.34, 0.10) * (puffed * presence);
  COLOR = vec4(above_band == 1 ? c : mix(quiet, c, clarity), 1.0);
}
)";

// The board floor over the 590-unit board square: a rounded 69-unit well under every cell, its
// upper-left wall in shade, its lower-right wall lit, a faint ridge around it; transparent
// outside the square's rounded corners.
const std::string_view ButterArt::FLOOR_CODE = R"(
uniform vec3 clay_tint = vec3(1.0, 0.92, 0.63);

float rounded_box(vec2 p, vec2 h, float r) {
  vec2 q = abs(p) - h + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void fragment() {
  vec2 b = UV * 590.0;
  vec2 p = mod(b, 74.0) - 36.0;
  float d = rounded_box(p, vec2(34.5), 10.0);
  float recess = 1.0 - smoothstep(-3.0, 1.0, d);
  float facing = clamp((-p.x - p.y) / 50.0, -1.0, 1.0);
  float edge = exp(-0.32 * abs(d + 1.0));
  float ridge_x = 0.5 * (d - 1.5);
  vec3 c = clay_tint * (1.0 - 0.045 * recess);
  c += vec3(edge * (-0.025 - 0.080 * facing));
  c += vec3(0.042 * exp(-ridge_x * ridge_x));
  float outer = rounded_box((UV - 0.5) * 590.0, vec2(295.0), 20.0);
  COLOR = vec4(c, 1.0 - smoothstep(-1.0, 1.0, outer));
}
)";

// The raised candy button: a rounded front face lifted over a side band and a soft brown drop
// shadow, lit from the upper left. Kept for the candy skin of buttons.
const std::string_view ButterArt::BUTTON_CODE = R"(
uniform vec2 shape_size = vec2(196.0, 154.0);
uniform float radius = 32.0;
uniform float pressed = 0.0;
uniform float hovered = 0.0;
uniform float opacity = 1.0;
uniform vec3 base_tint = vec3(1.0, 0.95, 0.78);

float rounded_box(vec2 p, vec2 h, float r) {
  vec2 q = abs(p) - h + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void fragment() {
  vec2 area = shape_size + vec2(56.0);
  vec2 p = (UV - 0.5) * area;
  vec2 half_size = 0.5 * shape_size;
  float lift = clamp(0.065 * shape_size.y, 4.0, 11.0);
  lift *= mix(1.0, 0.45, pressed);
  float sink = 4.0 * pressed;
  // The side band runs from the resting base up to the lifted front.
  float d_base = rounded_box(p - vec2(0.0, sink), half_size, radius);
  float d_front = rounded_box(p - vec2(0.0, sink - lift), half_size, radius);
  float base = 1.0 - smoothstep(-0.7, 0.7, d_base);
  float front = 1.0 - smoothstep(-0.7, 0.7, d_front);
  vec2 f = (p - vec2(0.0, sink - lift)) / max(half_size, vec2(1.0));
  vec3 n = normalize(vec3(0.8 * sign(f.x) * pow(abs(f.x), 3.0),
                          0.8 * sign(f.y) * pow(abs(f.y), 3.0), 1.0));
  vec3 l = normalize(vec3(-0.55, -0.75, 1.2));
  float diffuse = max(dot(n, l), 0.0);
  float spec = pow(max(dot(n, normalize(l + vec3(0.0, 0.0, 1.0))), 0.0), 32.0);
  float rim = exp(-pow((d_front + 1.7) / 1.7, 2.0)) * clamp(-0.6 * f.x - 0.8 * f.y + 0.1, 0.0, 1.0);
  float gloss = exp(-pow((d_front + 5.0) / 4.0, 2.0)) * clamp(0.65 * (-f.x - f.y - 0.55), 0.0, 1.0);
  vec3 tint = base_tint * (1.0 + 0.035 * hovered);
  vec3 face = tint * (0.80 + 0.26 * diffuse) + vec3(1.0, 0.97, 0.85) * (0.20 * spec + 0.22 * rim + 0.20 * gloss);
  vec3 band = tint * vec3(0.99, 0.81, 0.57);
  vec3 c = mix(band, face, front);
  float body = max(base, front);
  float d_shadow = rounded_box(p - vec2(0.0, sink + 6.0), half_size, radius + 4.0);
  float shadow = (1.0 - smoothstep(-4.0, 14.0, d_shadow)) * 0.22 * (1.0 - body);
  float alpha = body + shadow;
  vec3 shadow_colour = vec3(0.45, 0.26, 0.12);
  COLOR = vec4((c * body + shadow_colour * shadow) / max(alpha, 0.001), alpha * opacity);
}
)";

// One candy on the 88-unit face (p in units, 0 at the tile's centre): a rounded body with a
// thicker lower side, a curved top face lit from the upper left with specular, rim and gloss,
// and a warm drop shadow outside the body. The tint is the vertex colour.
const std::string_view ButterArt::TILE_CODE = R"(
float rounded_box(vec2 p, vec2 h, float r) {
  vec2 q = abs(p) - h + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void fragment() {
  vec4 tint = VERTEX_COLOR;
  vec2 p = (UV - 0.5) * 88.0;
  float d_b = rounded_box(p, vec2(37.1), 9.3);
  float body = 1.0 - smoothstep(-0.6, 0.65, d_b);
  vec2 f = p + vec2(0.1, 3.0);
  float d_f = rounded_box(f, vec2(35.9, 33.9), 9.0);
  float face = 1.0 - smoothstep(-0.6, 0.5, d_f);
  vec2 n = f / vec2(34.3, 32.5);
  vec3 normal = normalize(vec3(0.85 * (n * n * n), 1.0));
  vec3 l = normalize(vec3(-0.55, -0.75, 1.2));
  float diffuse = max(dot(normal, l), 0.0);
  vec3 pigment = tint.rgb / max(max(max(tint.r, tint.g), tint.b), 0.001);
  vec3 shade = tint.rgb * mix(vec3(0.58, 0.43, 0.35), pigment, 0.38);
  vec3 c = mix(shade, tint.rgb, clamp(0.24 + 0.79 * diffuse, 0.0, 1.0));
  // The 32nd power by five squarings: the rasteriser's pow is a logarithm and an exponential.
  float sigma = max(dot(normal, normalize(l + vec3(0.0, 0.0, 1.0))), 0.0);
  sigma *= sigma;
  sigma *= sigma;
  sigma *= sigma;
  sigma *= sigma;
  sigma *= sigma;
  c += mix(tint.rgb, vec3(1.0, 0.96, 0.76), 0.45) * sigma * 0.17;
  float rim_x = (d_f + 1.7) / 1.7;
  c += vec3(1.0, 0.95, 0.83) * exp(-rim_x * rim_x) *
       clamp(0.7 * (-0.6 * n.x - 0.8 * n.y) + 0.1, 0.0, 1.0) * 0.24;
  float gloss_x = (d_f + 4.0) / 3.5;
  float gloss = exp(-gloss_x * gloss_x) * clamp(0.65 * (-n.x - n.y - 0.55), 0.0, 1.0);
  vec2 s = vec2((f.x + 14.0) / 20.0, (f.y + 22.0) / 9.0);
  float soft = exp(-s.x * s.x - s.y * s.y);
  c += vec3(1.0, 0.96, 0.87) * (0.21 * gloss + 0.10 * soft);
  c = mix(shade, c, face);
  float d_s = rounded_box(p - vec2(1.0, 4.0), vec2(34.0), 11.0);
  float shadow = (1.0 - smoothstep(-0.8, 7.0, d_s)) * 0.24 * (1.0 - body);
  float alpha = body + shadow;
  COLOR = vec4((c * body + 0.80 * shade * shadow) / max(alpha, 0.001), alpha * tint.a);
}
)";

}  // namespace themes
