// The glitch clear's letters: the chrome letter shapes lit as a cold signal on a screen. The
// face runs from cream at the cap height through peach to coral at the foot, crossed by faint
// scanlines; side walls fall down and to the right in side_tint toward depth as far as
// side_depth reaches, under a dark keyline; a glint band runs along global
// x + 0.38 y = glint_x and bounce_light whitens the face as the word lands.
//
// `force` (0 to 1) disturbs the letters with the disturbance `cue_kind` at `cue_phase` within its
// cue: 0 slice jitter, 1 colour split, 2 a tear that runs down, 3 displaced blocks, 4 inverted
// bands, 5 a wave, 6 a rolling picture, 7 noise blocks with a split. Shifts stay within a few
// atlas pixels, well inside the cells' margins.
//
// `dissolve` (0 to 1) breaks the title into squares of `pixel_size` canvas units across
// `word_span` from `word_origin` (its centre), in an order that `dissolve_order` (the tier)
// picks; squares about to go glow in `pixel_tint`.
//
// `signal_live` is 0 while neither plays (force and dissolve 0; the effect sets it with them),
// 1 while only a cue may play (no dissolve) and 2 with the dissolve: each program leaves out
// what does not play, as the rasteriser works through a branch on a uniform all the same.
#include "feedback/lettering_data"

uniform vec4 cream = vec4(0.93, 0.97, 1.0, 1.0);
uniform vec4 peach = vec4(0.55, 0.94, 1.0, 1.0);
uniform vec4 coral = vec4(0.43, 0.74, 0.79, 1.0);
uniform vec4 side_tint = vec4(0.15, 0.14, 0.36, 1.0);
uniform vec4 depth = vec4(0.05, 0.07, 0.18, 1.0);
uniform float glint_x = -2000.0;
uniform float side_depth = 1.0;
uniform float bounce_light = 0.0;
uniform float force = 0.0;
uniform float cue_phase = 0.0;
uniform int cue_kind = 0;
uniform float dissolve = 0.0;
uniform vec2 word_origin = vec2(0.0);
uniform float word_span = 1.0;
uniform float pixel_size = 6.0;
uniform vec4 pixel_tint = vec4(1.0, 0.55, 0.8, 1.0);
uniform int dissolve_order = 1;
#pragma specialise(signal_live)
uniform int signal_live = 2;

const float SLANT = 0.38;
const float WALL_PIXELS = 11.0;

float hash(vec2 p) {
  return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}

// When the square at (a across, h down), both 0 to 1, leaves: 0 first, 1 last.
float exit_order(float a, float h, float scatter) {
  if (dissolve_order <= 1) return 1.0 - a;
  if (dissolve_order == 2) return 1.0 - 2.0 * abs(a - 0.5);
  if (dissolve_order == 3) return (a + 1.0 - h) / 2.0;
  if (dissolve_order == 4) return h;
  if (dissolve_order == 5) return 2.0 * abs(h - 0.5);
  if (dissolve_order == 6) return scatter;
  if (dissolve_order == 7) return h > 0.5 ? a : 1.0 - a;
  return min(1.0, 1.65 * length(vec2(a - 0.5, 0.52 * (h - 0.5))));
}

void fragment() {
  vec2 p = CANVAS_POSITION;
  float amount = clamp(force, 0.0, 1.0);
  // The disturbance: a sideways shift (atlas pixels) and a colour split.
  float shift = 0.0;
  float split = 0.0;
  float invert = 0.0;
  if (signal_live >= 1 && amount > 0.0) {
    float band = floor(p.y / 7.0);
    float beat = floor(cue_phase * 9.0);
    float r = hash(vec2(band, beat)) - 0.5;
    // The one other sine a kind needs, for every kind at once (the rasteriser runs all their
    // code): the block hash of 3 and 7, the band hash of 4, the wave of 5.
    vec2 cell = cue_kind == 3   ? floor(p / vec2(22.0, 12.0)) + beat
                : cue_kind == 4 ? vec2(band * 0.5, beat)
                                : floor(p / vec2(16.0, 9.0)) + beat * 1.7;
    float wave = sin(cue_kind == 5 ? p.y * 0.21 + cue_phase * 18.0 : dot(cell, vec2(127.1, 311.7)));
    float b = fract(wave * 43758.5453);
    if (cue_kind == 0) {
      shift = r * 14.0;
    } else if (cue_kind == 1) {
      split = 6.0;
    } else if (cue_kind == 2) {
      float tear = fract(cue_phase) * 120.0 - 60.0;
      float across = (p.y - word_origin.y - tear) / 9.0;
      shift = 12.0 * exp(-across * across);
      split = 2.0;
    } else if (cue_kind == 3) {
      shift = b > 0.62 ? (b - 0.81) * 40.0 : 0.0;
    } else if (cue_kind == 4) {
      invert = step(0.72, b);
      shift = r * 5.0;
    } else if (cue_kind == 5) {
      shift = 9.0 * wave;
      split = 2.5;
    } else if (cue_kind == 6) {
      float roll = fract(p.y / 64.0 + cue_phase * 2.0);
      shift = (roll < 0.12 ? 12.0 : 0.0) + r * 3.0;
      split = 3.0;
    } else {
      shift = (b - 0.5) * 22.0 * step(0.5, b);
      split = 5.0;
      invert = step(0.9, b);
    }
  }
  vec2 texel = TEXTURE_PIXEL_SIZE;
  vec2 uv = UV + vec2(shift * amount, 0.0) * texel;
  vec4 data = textureLod(TEXTURE, uv, 0.0);
  float d = letter_distance_of(data);
  float reach = WALL_PIXELS * max(side_depth, 0.0);
  float aa = max(fwidth(d), 0.4);
  float fringe_r = -24.0;
  float fringe_b = -24.0;
  if (signal_live >= 1 && split > 0.0 && amount > 0.0) {
    fringe_r = letter_distance(uv + vec2(split * amount, 0.0) * texel);
    fringe_b = letter_distance(uv - vec2(split * amount, 0.0) * texel);
  }
  if (max(d, max(fringe_r, fringe_b)) < -(reach + 4.0)) {
    COLOR = vec4(0.0);
    return;
  }
  float face = letter_cover(d, aa);
  vec3 walls = letter_walls(uv, d, reach, aa);

  float h = data.g;
  vec3 col = letter_gradient(h, cream.rgb, peach.rgb, coral.rgb);
  // Scanlines and a screen's faint flicker.
  col *= 0.90 + 0.10 * step(0.5, fract(p.y / 3.0));
  float rim = 1.0 - smoothstep(0.5, 5.0, d);
  col = mix(col, cream.rgb, rim * 0.35);
  col = mix(col, vec3(1.0), 0.6 * letter_glint(SLANT, glint_x, 14.0));
  col = mix(col, vec3(1.0), clamp(bounce_light, 0.0, 1.0) * 0.7 * (1.0 - 0.4 * h));
  col = mix(col, vec3(1.0) - col * 0.8, invert * amount);

  vec3 wall = mix(side_tint.rgb, depth.rgb, walls.y);
  float keyline = letter_cover(max(d, walls.z) + 2.5, aa);
  vec4 out_color = vec4(depth.rgb, 0.92 * keyline);
  out_color = letter_over(out_color, vec4(wall, walls.x));
  out_color = letter_over(out_color, vec4(col, face));
  // The split's fringes: magenta to one side, ice to the other, where the face is not.
  float fr = letter_cover(fringe_r, aa) * (1.0 - face);
  float fb = letter_cover(fringe_b, aa) * (1.0 - face);
  out_color = letter_over(out_color, vec4(1.0, 0.24, 0.68, 0.8 * fr * amount));
  out_color = letter_over(out_color, vec4(0.40, 0.86, 1.0, 0.8 * fb * amount));

  // The dissolve, square by square.
  if (signal_live == 2 && dissolve > 0.0) {
    float size = max(pixel_size, 1.0);
    vec2 cell = floor((p - word_origin) / size);
    vec2 centre = (cell + 0.5) * size;
    float span = max(word_span, 1.0);
    float a = clamp(centre.x / span + 0.5, 0.0, 1.0);
    float hh = clamp(centre.y / (span * 0.22) + 0.5, 0.0, 1.0);
    float scatter = hash(cell);
    float leaves = 0.04 + 0.80 * exit_order(a, hh, scatter) + 0.12 * hash(cell + 17.0);
    float left = leaves - dissolve;  // time until this square goes
    if (left <= 0.0) {
      COLOR = vec4(0.0);
      return;
    }
    float glow = 1.0 - smoothstep(0.0, 0.16, left);
    out_color.rgb = mix(out_color.rgb, pixel_tint.rgb, glow * 0.85);
    // A square about to go shows whole or not at all, flickering.
    if (glow > 0.0) out_color.a *= step(0.35 * glow, hash(cell + floor(dissolve * 24.0)));
  }
  COLOR = vec4(out_color.rgb, out_color.a * VERTEX_COLOR.a);
}
