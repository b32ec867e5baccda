// The main clear lettering: a lit face shading from cream at the cap height over peach to coral
// at the foot, a bevel that lights the edges facing up and left, side walls extruded down and to
// the right in side_tint darkening toward depth (as far as side_depth reaches) under a dark
// keyline, and a glint band along global x + 0.38 y = glint_x. Letters fade by their modulation.
#include "feedback/lettering_data"

uniform vec4 cream = vec4(0.972549, 0.901961, 1.000000, 1.0);
uniform vec4 peach = vec4(0.749020, 0.505882, 0.925490, 1.0);
uniform vec4 coral = vec4(0.533333, 0.313725, 0.796078, 1.0);
uniform vec4 side_tint = vec4(0.384314, 0.200000, 0.556863, 1.0);
uniform vec4 depth = vec4(0.200000, 0.086275, 0.313725, 1.0);
uniform float glint_x = -2000.0;
uniform float side_depth = 1.0;

const float SLANT = 0.38;
const float WALL_PIXELS = 11.0;

void fragment() {
  vec4 data = texture(TEXTURE, UV);
  float d = letter_distance_of(data);
  float reach = WALL_PIXELS * max(side_depth, 0.0);
  float aa = max(fwidth(d), 0.4);
  // Farther from the ink than the walls and the keyline reach: nothing to draw.
  if (d < -(reach + 4.0)) {
    COLOR = vec4(0.0);
    return;
  }
  float face = letter_cover(d, aa);
  vec3 walls = letter_walls(UV, d, reach, aa);

  float h = data.g;
  vec3 col = letter_gradient(h, cream.rgb, peach.rgb, coral.rgb);
  float rim = 1.0 - smoothstep(0.5, 7.0, d);
  if (rim > 0.0) {
    float light = dot(letter_inward(UV, data), normalize(vec2(0.55, 1.0)));
    col = mix(col, cream.rgb, rim * clamp(light, 0.0, 1.0) * 0.70);
    col = mix(col, coral.rgb * 0.82, rim * clamp(-light, 0.0, 1.0) * 0.50);
  }
  float glint = letter_glint(SLANT, glint_x, 13.0);
  col = mix(col, vec3(1.0), 0.72 * glint);

  vec3 wall = mix(side_tint.rgb, depth.rgb, walls.y);
  wall = mix(wall, side_tint.rgb * 1.25, 0.25 * glint);
  float keyline = letter_cover(max(d, walls.z) + 2.5, aa);

  vec4 out_color = vec4(depth.rgb * 0.85, 0.92 * keyline);
  out_color = letter_over(out_color, vec4(wall, walls.x));
  out_color = letter_over(out_color, vec4(col, face));
  COLOR = vec4(out_color.rgb, out_color.a * VERTEX_COLOR.a);
}
