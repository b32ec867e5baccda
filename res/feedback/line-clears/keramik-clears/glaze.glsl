// Cobalt-glazed letters: the glaze pools deep at the foot and thins toward the cap height,
// where the porcelain body (cream) shows through; the surface is glossy, with a sharp white
// window reflection that moves with the glint (global x + 0.34 y = glint_x), a bright lip where
// the glaze breaks over the rim and a fine crackle in the thin parts. Side walls down and to the
// right in side_tint toward depth as far as side_depth reaches, under a dark keyline.
#include "feedback/lettering_data"

uniform vec4 cream = vec4(1.0, 0.98, 0.93, 1.0);
uniform vec4 peach = vec4(0.21, 0.36, 0.62, 1.0);
uniform vec4 coral = vec4(0.12, 0.20, 0.35, 1.0);
uniform vec4 side_tint = vec4(0.09, 0.15, 0.27, 1.0);
uniform vec4 depth = vec4(0.28, 0.21, 0.14, 1.0);
uniform float glint_x = -2000.0;
uniform float side_depth = 1.0;

const float SLANT = 0.34;
const float WALL_PIXELS = 11.0;

float crackle(vec2 p) {
  vec2 g = p * 0.085;
  vec2 id = floor(g);
  vec2 f = fract(g);
  float best = 8.0;
  float second = 8.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) {
      vec2 o = vec2(float(x), float(y));
      vec2 r = fract(sin(vec2(dot(id + o, vec2(127.1, 311.7)), dot(id + o, vec2(269.5, 183.3)))) *
                     43758.5453);
      float dist = length(o + r - f);
      if (dist < best) {
        second = best;
        best = dist;
      } else if (dist < second) {
        second = dist;
      }
    }
  return 1.0 - smoothstep(0.0, 0.06, second - best);
}

void fragment() {
  vec4 data = texture(TEXTURE, UV);
  float d = letter_distance_of(data);
  float reach = WALL_PIXELS * max(side_depth, 0.0);
  float aa = max(fwidth(d), 0.4);
  if (d < -(reach + 4.0)) {
    COLOR = vec4(0.0);
    return;
  }
  float face = letter_cover(d, aa);
  vec3 walls = letter_walls(UV, d, reach, aa);

  float h = data.g;
  // Thin glaze at the top lets the white body through; it pools to coral at the foot.
  float pool = smoothstep(0.05, 0.95, h);
  vec3 glaze = mix(peach.rgb, coral.rgb, pool);
  vec3 col = mix(mix(cream.rgb, peach.rgb, 0.55), glaze, smoothstep(0.0, 0.45, h));

  float inner = smoothstep(1.0, 5.0, d);
  // Crackle shows only where the glaze is thin.
  col = mix(col, coral.rgb, 0.22 * crackle(CANVAS_POSITION) * (1.0 - pool) * inner);

  // The glaze breaks pale over the rim, and the rim shades toward the lower right.
  float rim = 1.0 - smoothstep(0.5, 5.0, d);
  if (rim > 0.0) {
    float light = dot(letter_inward(UV, data), normalize(vec2(0.55, 1.0)));
    col = mix(col, cream.rgb, rim * (0.30 + 0.45 * clamp(light, 0.0, 1.0)));
    col = mix(col, coral.rgb * 0.7, rim * clamp(-light, 0.0, 1.0) * 0.35);
  }
  // A glossy window: a sharp band with a faint twin beside it.
  float window = letter_glint(SLANT, glint_x, 7.0);
  float twin = letter_glint(SLANT, glint_x + 24.0, 4.0);
  col = mix(col, vec3(1.0), (0.80 * window + 0.45 * twin) * inner);
  // A steady small highlight high on every letter, the kiln-fired gloss.
  col = mix(col, vec3(1.0), 0.16 * (1.0 - smoothstep(0.0, 0.22, h)) * inner);

  vec3 wall = mix(side_tint.rgb, depth.rgb, walls.y);
  float keyline = letter_cover(max(d, walls.z) + 2.5, aa);

  vec4 out_color = vec4(depth.rgb * 0.7, 0.90 * keyline);
  out_color = letter_over(out_color, vec4(wall, walls.x));
  out_color = letter_over(out_color, vec4(col, face));
  COLOR = vec4(out_color.rgb, out_color.a * VERTEX_COLOR.a);
}
