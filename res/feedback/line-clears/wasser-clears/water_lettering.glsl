// Wet letters: a glassy face from cream at the cap height over the water tone to its deeper
// shade at the foot, a narrow glint (global x + 0.30 y = glint_x), side walls down and to the
// right toward the depth colour. Where a pool of the water clear lies under a letter (`lens`
// maps the letter's place into the sheet), the letter is bent a little and wetted: a lighter,
// brighter face with a sheen, by `force`.
#include "feedback/lettering_data"
#include "feedback/line-clears/wasser-clears/water_pools"

uniform vec4 cream = vec4(0.9, 1.0, 1.0, 1.0);
uniform vec4 peach = vec4(0.36, 0.92, 1.0, 1.0);
uniform vec4 coral = vec4(0.25, 0.64, 0.7, 1.0);
uniform vec4 side_tint = vec4(0.07, 0.40, 0.55, 1.0);
uniform vec4 depth = vec4(0.02, 0.11, 0.27, 1.0);
uniform float glint_x = -2000.0;
uniform float side_depth = 1.0;
uniform vec4 lens = vec4(0.0, 0.0, 1.0, 1.0);
uniform float force = 0.0;

const float SLANT = 0.30;
const float WALL_PIXELS = 10.0;

void fragment() {
  vec2 q = (CANVAS_POSITION - lens.xy) / max(lens.zw * 0.5, vec2(1.0));
  float wet = force > 0.0 ? water_depth(q) * force : 0.0;
  // The water bends the letter a little where it lies.
  vec2 bend = vec2(sin(q.y * 9.0 + phase * 11.0), cos(q.x * 7.0 - phase * 9.0)) * 2.5 * wet;
  vec2 uv = UV + bend * TEXTURE_PIXEL_SIZE;
  vec4 data = texture(TEXTURE, uv);
  float d = letter_distance_of(data);
  float reach = WALL_PIXELS * max(side_depth, 0.0);
  float aa = max(fwidth(d), 0.4);
  if (d < -(reach + 4.0)) {
    COLOR = vec4(0.0);
    return;
  }
  float face = letter_cover(d, aa);
  vec3 walls = letter_walls(uv, d, reach, aa);
  vec3 col = letter_gradient(data.g, cream.rgb, peach.rgb, coral.rgb);
  float glint = letter_glint(SLANT, glint_x, 10.0);
  float inner = smoothstep(1.0, 5.0, d);
  col = mix(col, vec3(1.0), 0.45 * glint * inner);
  // Wetted: lighter and glossier, with a ripple of light.
  float sheen = 0.5 + 0.5 * sin(q.x * 14.0 + q.y * 6.0 - phase * 18.0);
  col = mix(col, mix(cream.rgb, vec3(1.0), 0.4), clamp(wet * (0.25 + 0.35 * sheen), 0.0, 0.7));
  vec3 wall = mix(side_tint.rgb, depth.rgb, walls.y);
  float keyline = letter_cover(max(d, walls.z) + 2.0, aa);
  vec4 out_color = vec4(depth.rgb * 0.9, 0.75 * keyline);
  out_color = letter_over(out_color, vec4(wall, walls.x));
  out_color = letter_over(out_color, vec4(col, face));
  COLOR = vec4(out_color.rgb, out_color.a * VERTEX_COLOR.a);
}
