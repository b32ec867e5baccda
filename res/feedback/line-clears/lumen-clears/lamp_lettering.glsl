// The Lumen clear's lamp letters: warm parchment, cream at the cap height over the face tone to a
// deeper foot, side walls down and to the right toward the dark colour under a soft keyline, a
// narrow glint (global x + 0.34 y = glint_x). Unlit they stand dim, as paper in a dark room; the
// clear's own lights (the first `light_count` entries of ink_lights: canvas position, radius,
// energy) light them in `light_tint`, most where a light stands close, with a warm rim on the
// side that faces it.
#include "feedback/lettering_data"

uniform vec4 cream = vec4(0.89, 0.85, 0.79, 1.0);
uniform vec4 peach = vec4(0.76, 0.68, 0.57, 1.0);
uniform vec4 coral = vec4(0.61, 0.54, 0.45, 1.0);
uniform vec4 side_tint = vec4(0.40, 0.34, 0.28, 1.0);
uniform vec4 depth = vec4(0.06, 0.06, 0.07, 1.0);
uniform float glint_x = -2000.0;
uniform float side_depth = 1.0;
uniform vec4 light_tint = vec4(1.0, 0.91, 0.73, 1.0);
uniform int light_count = 0;
uniform vec4 ink_lights[8];

const float SLANT = 0.34;
const float WALL_PIXELS = 10.0;
const float UNLIT = 0.62;
const float REACH = 1.8;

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
  vec3 paper = letter_gradient(data.g, cream.rgb, peach.rgb, coral.rgb);

  // The lights: each falls off smoothly to its radius; the rim toward it catches more.
  float light = 0.0;
  float rim_light = 0.0;
  vec2 inward = d < 6.0 ? letter_inward(UV, data) : vec2(0.0);
  for (int i = 0; i < 8; ++i) {
    if (i >= light_count) break;
    vec4 l = ink_lights[i];
    // An if-block, not `continue`: the rasteriser skips a block no pixel takes, but runs the
    // rest of the loop for every pixel after a `continue`.
    if (l.w > 0.0 && l.z > 0.0) {
      // The radius the effect sends is the light's core; its glow on the letters reaches further.
      vec2 to_light = l.xy - CANVAS_POSITION;
      float fall = clamp(1.0 - length(to_light) / (REACH * l.z), 0.0, 1.0);
      float amount = l.w * fall * sqrt(fall);
      light += amount;
      float facing = length(to_light) > 0.0 ? dot(-inward, normalize(to_light)) : 0.0;
      rim_light += amount * clamp(facing, 0.0, 1.0);
    }
  }
  light = min(light, 2.2);
  float rim = 1.0 - smoothstep(0.5, 6.0, d);
  vec3 col = paper * (UNLIT + 0.95 * light_tint.rgb * light);
  col += light_tint.rgb * (0.12 * light * light + 0.35 * rim * min(rim_light, 1.5));
  float glint = letter_glint(SLANT, glint_x, 12.0);
  col = mix(col, vec3(1.0, 0.98, 0.93), 0.40 * glint * smoothstep(1.0, 5.0, d));

  vec3 wall = mix(side_tint.rgb, depth.rgb, walls.y) * (0.75 + 0.25 * min(light, 1.0));
  float keyline = letter_cover(max(d, walls.z) + 2.0, aa);
  vec4 out_color = vec4(depth.rgb, 0.85 * keyline);
  out_color = letter_over(out_color, vec4(wall, walls.x));
  out_color = letter_over(out_color, vec4(min(col, vec3(1.0)), face));
  COLOR = vec4(out_color.rgb, out_color.a * VERTEX_COLOR.a);
}
