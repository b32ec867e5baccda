// Satin letters: a soft, matte-bright face from cream at the cap height over peach to coral at
// the foot, with a broad, low sheen that drifts along the letters with the glint (global
// x + 0.30 y = glint_x) and a pillowed rim, lighter toward the upper left. Side walls down and to
// the right in side_tint toward depth as far as side_depth reaches, under a soft keyline of the
// depth colour. Nothing is hard-edged but the outline: satin catches light in wide bands.
#include "feedback/lettering_data"

uniform vec4 cream = vec4(1.0, 0.97, 0.93, 1.0);
uniform vec4 peach = vec4(0.93, 0.76, 0.84, 1.0);
uniform vec4 coral = vec4(0.79, 0.27, 0.46, 1.0);
uniform vec4 side_tint = vec4(0.33, 0.11, 0.19, 1.0);
uniform vec4 depth = vec4(0.33, 0.26, 0.36, 1.0);
uniform float glint_x = -2000.0;
uniform float side_depth = 1.0;

const float SLANT = 0.30;
const float WALL_PIXELS = 10.0;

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
  // The face keeps more of the light colour than a glossy letter would: the satin's own glow.
  vec3 col = letter_gradient(h, cream.rgb, mix(peach.rgb, cream.rgb, 0.18), coral.rgb);

  // A pillowed rim: the edge rounds down into the coral, lit from the upper left.
  float rim = 1.0 - smoothstep(0.5, 8.0, d);
  if (rim > 0.0) {
    float light = dot(letter_inward(UV, data), normalize(vec2(0.55, 1.0)));
    col = mix(col, cream.rgb, rim * clamp(light, 0.0, 1.0) * 0.55);
    col = mix(col, coral.rgb * 0.86, rim * clamp(-light, 0.0, 1.0) * 0.40);
  }
  // The satin sheen: a wide band with a soft, slightly brighter core.
  float sheen = letter_glint(SLANT, glint_x, 46.0);
  float core = letter_glint(SLANT, glint_x, 12.0);
  float inner = smoothstep(1.0, 6.0, d);
  col = mix(col, cream.rgb, (0.34 * sheen + 0.30 * core) * inner);
  // A faint, fine weave across the face, so it reads as cloth-smooth rather than plastic.
  float weave = sin(CANVAS_POSITION.x * 1.7 + CANVAS_POSITION.y * 0.9) * 0.5 + 0.5;
  col *= 1.0 - 0.025 * weave * inner;

  vec3 wall = mix(side_tint.rgb, depth.rgb, walls.y);
  wall = mix(wall, coral.rgb, 0.22 * (1.0 - walls.y));
  float keyline = letter_cover(max(d, walls.z) + 2.0, aa);

  vec4 out_color = vec4(depth.rgb * 0.86, 0.78 * keyline);
  out_color = letter_over(out_color, vec4(wall, walls.x));
  out_color = letter_over(out_color, vec4(col, face));
  COLOR = vec4(out_color.rgb, out_color.a * VERTEX_COLOR.a);
}
