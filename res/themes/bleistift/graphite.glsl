// A hand-drawn shape in graphite (or ballpoint ink): with `heart`, a heart outlined twice and
// hatched inside, its wobble picked by `seed`. `tile_bleed` is the margin the drawing keeps
// inside its rectangle.
#include "./pencil_common"

uniform vec4 ink = vec4(0.502, 0.318, 0.337, 1.0);
uniform int seed = 0;
uniform float tile_bleed = 10.0;
uniform bool heart = false;
uniform bool ballpoint = false;
// The score heart: a plain rectangle of `canvas_size` (its UV does not run across it), the
// heart drawn `heart_zoom` times smaller than the rectangle, and with `heart_use_tiles` its
// inside scribbled like a ballpoint tile from `heart_pen_masks` in the ballpoint style.
uniform vec2 canvas_size = vec2(0.0);
uniform float heart_zoom = 1.0;
uniform float heart_drop = 0.0;  // moves the heart down, in its own units (0.3 centres it)
uniform bool heart_use_tiles = false;
uniform sampler2D heart_pen_masks;

float heart_distance(vec2 p) {
  // A heart of about unit size round the origin, point down.
  p.y = -p.y + 0.25;
  p.x = abs(p.x);
  if (p.y + p.x > 1.0) return sqrt(dot(p - vec2(0.25, 0.75), p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
  vec2 a = p - vec2(0.0, 1.0);
  vec2 b = p - 0.5 * max(p.x + p.y, 0.0);
  return sqrt(min(dot(a, a), dot(b, b))) * sign(p.x - p.y);
}

void fragment() {
  vec2 uv = canvas_size.x > 0.0 ? LOCAL_POSITION / canvas_size : UV;
  vec2 p = (uv - 0.5) * 2.3 * heart_zoom - vec2(0.0, heart_drop);
  float s = float(seed);
  float wobble = 0.025 * sin(9.0 * uv.x + s) + 0.02 * sin(13.0 * uv.y + 2.0 * s);
  float d = heart ? heart_distance(p * vec2(1.0, 1.05)) + wobble : max(abs(p.x), abs(p.y)) - 0.9 + wobble;
  float w = fwidth(d) * 1.2 + 0.018;
  float line = 1.0 - smoothstep(w * 0.5, w * 1.5, abs(d));
  float second = 1.0 - smoothstep(w * 0.4, w * 1.2, abs(d + 0.05 + 0.5 * wobble));
  float hatch_x = abs(fract((p.x + p.y) * 4.8 + 0.15 * sin(s)) - 0.5);
  float hatch = (1.0 - smoothstep(0.06, 0.16, hatch_x)) * step(d, -0.04) * 0.45;
  if (heart_use_tiles && ballpoint) {
    vec2 tile_uv = clamp(p / 2.3 + 0.5, 0.0, 1.0);
    hatch = texture(heart_pen_masks, atlas_uv(seed - (seed / 32) * 32, tile_uv)).b * 0.62 * step(d, -0.04);
  }
  float a = clamp(max(line * 0.95, second * 0.5) + hatch, 0.0, 1.0);
  float skip = ballpoint ? 1.0 : 0.75 + 0.25 * tooth_hash(floor(FRAGCOORD.xy * 0.8));
  // Drawn on a plain rectangle or a blank picture: only the item's opacity counts, and leaving
  // COLOR unread spares a texel read a pixel.
  COLOR = vec4(ink.rgb, ink.a * a * skip * VERTEX_COLOR.a);
}
