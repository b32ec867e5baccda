// Candy letters: a plump, glossy sugar shell from cream (the face colour) at the cap height over
// peach to coral at the foot, with a thick pale lip along the upper left, a soft bright blob of
// gloss near the top of every stroke, a wet highlight that slides along with the glint (global
// x + 0.42 y = glint_x). Deep side walls down and to the right in
// side_tint toward depth as far as side_depth reaches, under a warm dark keyline.
#include "feedback/lettering_data"

uniform vec4 cream = vec4(0.95, 0.55, 0.79, 1.0);
uniform vec4 peach = vec4(0.66, 0.27, 0.52, 1.0);
uniform vec4 coral = vec4(0.61, 0.17, 0.44, 1.0);
uniform vec4 side_tint = vec4(0.35, 0.10, 0.26, 1.0);
uniform vec4 depth = vec4(0.32, 0.19, 0.25, 1.0);
uniform float glint_x = -2000.0;
uniform float side_depth = 1.0;

const float SLANT = 0.42;
const float WALL_PIXELS = 13.0;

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
  vec3 col = letter_gradient(h, cream.rgb, peach.rgb, coral.rgb);
  float inner = smoothstep(1.0, 7.0, d);

  // The rounded shell: a pale lip toward the upper left, a deeper edge toward the lower right.
  float rim = 1.0 - smoothstep(0.5, 9.0, d);
  if (rim > 0.0) {
    float light = dot(letter_inward(UV, data), normalize(vec2(0.55, 1.0)));
    col = mix(col, mix(cream.rgb, vec3(1.0), 0.45), rim * clamp(light, 0.0, 1.0) * 0.70);
    col = mix(col, coral.rgb * 0.72, rim * clamp(-light, 0.0, 1.0) * 0.50);
  }
  // Gloss high on every stroke: bright where the stroke is thick and near the cap height.
  float blob = smoothstep(5.0, 14.0, d) * (1.0 - smoothstep(0.05, 0.42, h));
  col = mix(col, vec3(1.0, 0.98, 0.93), 0.42 * blob);
  // The wet highlight that travels with the glint.
  float glint = letter_glint(SLANT, glint_x, 13.0);
  col = mix(col, vec3(1.0), 0.66 * glint * inner);

  vec3 wall = mix(side_tint.rgb, depth.rgb, walls.y);
  wall = mix(wall, coral.rgb, 0.25 * (1.0 - walls.y));
  float keyline = letter_cover(max(d, walls.z) + 2.5, aa);

  vec4 out_color = vec4(depth.rgb * 0.8, 0.92 * keyline);
  out_color = letter_over(out_color, vec4(wall, walls.x));
  out_color = letter_over(out_color, vec4(min(col, vec3(1.0)), face));
  COLOR = vec4(out_color.rgb, out_color.a * VERTEX_COLOR.a);
}
