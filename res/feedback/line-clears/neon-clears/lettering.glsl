// The neon clear's letters: each stroke a lit glass tube on its mounting. The tube's rim glows
// in peach, deepening to coral at the foot, and its middle burns toward cream; a soft halo of
// peach spills just past the ink over a dark keyline in depth; side walls (the mounting) fall
// down and to the right in side_tint toward depth as far as side_depth reaches. A glint band
// runs along global x + 0.38 y = glint_x and bounce_light brightens the word as it lands.
// The charge: letters near the canvas x `hot_spot` burn hotter in proportion to `charge`,
// and `clock` (seconds since the word time) drives the tubes' faint flicker.
#include "feedback/lettering_data"

uniform vec4 cream = vec4(0.95, 1.0, 0.82, 1.0);
uniform vec4 peach = vec4(0.80, 1.0, 0.40, 1.0);
uniform vec4 coral = vec4(0.58, 0.69, 0.27, 1.0);
uniform vec4 side_tint = vec4(0.33, 0.37, 0.25, 1.0);
uniform vec4 depth = vec4(0.10, 0.09, 0.16, 1.0);
uniform float glint_x = -2000.0;
uniform float side_depth = 1.0;
uniform float bounce_light = 0.0;
uniform float hot_spot = -2000.0;
uniform float charge = 0.0;
uniform float clock = 0.0;

const float SLANT = 0.38;
const float WALL_PIXELS = 9.0;

void fragment() {
  vec4 data = texture(TEXTURE, UV);
  float d = letter_distance_of(data);
  float reach = WALL_PIXELS * max(side_depth, 0.0);
  float aa = max(fwidth(d), 0.4);
  if (d < -(reach + 5.0)) {
    COLOR = vec4(0.0);
    return;
  }
  float face = letter_cover(d, aa);
  vec3 walls = letter_walls(UV, d, reach, aa);
  vec2 p = CANVAS_POSITION;

  float h = data.g;
  vec3 glass = mix(peach.rgb, coral.rgb, smoothstep(0.45, 1.0, h) * 0.6);
  // The burning middle of the tube.
  float core = smoothstep(3.0, 11.0, d);
  float flicker = 0.95 + 0.05 * sin(clock * 41.0 + p.x * 0.031) * sin(clock * 17.0 + 1.3);
  float heat = clamp(charge, 0.0, 1.0) * exp(-pow((p.x - hot_spot) / 85.0, 2.0));
  vec3 tube = mix(glass, cream.rgb, core * (0.55 + 0.45 * heat));
  tube *= flicker * (0.92 + 0.35 * heat);
  tube = mix(tube, vec3(1.0), 0.45 * letter_glint(SLANT, glint_x, 14.0));
  tube = mix(tube, cream.rgb, clamp(bounce_light, 0.0, 1.0) * 0.5);

  // The halo just past the ink, hotter where the charge is.
  float halo = (1.0 - face) * exp(d / 3.5) * (0.55 + 0.45 * heat);

  vec3 wall = mix(side_tint.rgb, depth.rgb, walls.y);
  float keyline = letter_cover(max(d, walls.z) + 2.0, aa);
  vec4 out_color = vec4(depth.rgb, 0.85 * keyline);
  out_color = letter_over(out_color, vec4(wall, walls.x * 0.9));
  out_color = letter_over(out_color, vec4(mix(peach.rgb, cream.rgb, heat * 0.5), clamp(halo, 0.0, 0.8)));
  out_color = letter_over(out_color, vec4(min(tube, vec3(1.0)), face));
  COLOR = vec4(out_color.rgb, out_color.a * VERTEX_COLOR.a);
}
