// The Chrome clear's letters: polished metal that mirrors a bright sky over a dark horizon. The
// face runs from cream at the cap height to peach just above the middle, breaks there to coral
// and climbs back toward peach at the foot, with fine brushed streaks along x. The rim is lit up
// and left; side walls fall down and to the right in side_tint toward depth as far as
// side_depth reaches, under a dark keyline. A glint band runs along global
// x + 0.38 y = glint_x, and bounce_light (0 to 1) floods the face with white as the word lands.
#include "feedback/lettering_data"

uniform vec4 cream = vec4(0.93, 0.95, 0.97, 1.0);
uniform vec4 peach = vec4(0.73, 0.77, 0.81, 1.0);
uniform vec4 coral = vec4(0.44, 0.45, 0.48, 1.0);
uniform vec4 side_tint = vec4(0.47, 0.49, 0.51, 1.0);
uniform vec4 depth = vec4(0.18, 0.19, 0.20, 1.0);
uniform float glint_x = -2000.0;
uniform float side_depth = 1.0;
uniform float bounce_light = 0.0;

const float SLANT = 0.38;
const float WALL_PIXELS = 12.0;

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

  // Sky, horizon, ground.
  float h = data.g;
  vec3 sky = mix(cream.rgb, peach.rgb, smoothstep(0.05, 0.48, h));
  vec3 ground = mix(coral.rgb * 0.82, mix(peach.rgb, cream.rgb, 0.35), smoothstep(0.51, 1.0, h));
  vec3 metal = mix(sky, ground, smoothstep(0.485, 0.515, h));
  // Brushed streaks: faint horizontal lines that drift with the glint.
  float streak = fract(CANVAS_POSITION.y * 0.37 + sin(CANVAS_POSITION.y * 1.7) * 0.3);
  metal *= 0.97 + 0.05 * smoothstep(0.2, 0.8, streak);

  // The bevel: lit up and left, shaded down and right.
  float rim = 1.0 - smoothstep(0.5, 7.0, d);
  if (rim > 0.0) {
    float light = dot(letter_inward(UV, data), normalize(vec2(0.55, 1.0)));
    metal = mix(metal, vec3(1.0), rim * clamp(light, 0.0, 1.0) * 0.70);
    metal = mix(metal, depth.rgb, rim * clamp(-light, 0.0, 1.0) * 0.55);
  }
  float glint = letter_glint(SLANT, glint_x, 13.0);
  metal = mix(metal, vec3(1.0), 0.75 * glint);
  // The landing light: strongest on the upper face, never quite white at the foot.
  float flood = clamp(bounce_light, 0.0, 1.0) * (0.85 - 0.35 * h);
  metal = mix(metal, vec3(1.0), flood);

  vec3 wall = mix(side_tint.rgb, depth.rgb, walls.y);
  wall = mix(wall, cream.rgb, 0.25 * clamp(bounce_light, 0.0, 1.0));
  float keyline = letter_cover(max(d, walls.z) + 2.5, aa);

  vec4 out_color = vec4(depth.rgb * 0.75, 0.92 * keyline);
  out_color = letter_over(out_color, vec4(wall, walls.x));
  out_color = letter_over(out_color, vec4(metal, face));
  COLOR = vec4(out_color.rgb, out_color.a * VERTEX_COLOR.a);
}
