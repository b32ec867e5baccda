// The plush clear's felt letters: the face cut from the cloth picture, its weave darkening and
// lightening the felt colours from cream at the top through peach to coral at the foot, a soft
// rolled edge instead of a hard bevel, a fuzzy rim where the fibres stand out of the letter,
// short side walls in side_tint toward depth as far as side_depth reaches, a dark stitched
// keyline and a soft, wide glint along global x + 0.30 y = glint_x.
#include "feedback/lettering_data"

uniform sampler2D cloth;
uniform vec4 cream = vec4(1.0, 0.84, 0.92, 1.0);
uniform vec4 peach = vec4(0.91, 0.35, 0.6, 1.0);
uniform vec4 coral = vec4(0.65, 0.18, 0.43, 1.0);
uniform vec4 side_tint = vec4(0.61, 0.18, 0.4, 1.0);
uniform vec4 depth = vec4(0.38, 0.11, 0.28, 1.0);
uniform float glint_x = -2000.0;
uniform float side_depth = 1.0;

const float SLANT = 0.30;
const float WALL_PIXELS = 9.0;
const float ROLL = 11.0;       // atlas pixels of the rolled edge
const float WEAVE_SCALE = 7.0;  // cloth repeats across the atlas

void fragment() {
  vec4 data = texture(TEXTURE, UV);
  float d = letter_distance_of(data);
  float reach = WALL_PIXELS * max(side_depth, 0.0);
  float aa = max(fwidth(d), 0.4);
  if (d < -(reach + 6.0)) {
    COLOR = vec4(0.0);
    return;
  }
  vec3 weave = texture(cloth, fract(UV * WEAVE_SCALE)).rgb;
  float fibre = dot(weave, vec3(0.299, 0.587, 0.114));
  // Fibres stand out of the rim: the edge wanders with the weave.
  float fuzz = (fibre - 0.5) * 3.0;
  float face = letter_cover(d + fuzz, aa * 1.6);
  vec3 walls = letter_walls(UV, d, reach, aa);

  float h = data.g;
  vec3 col = letter_gradient(h, cream.rgb, peach.rgb, coral.rgb);
  col *= 0.80 + 0.42 * fibre;
  // The rolled edge: lighter toward the light (up and left), shaded away from it.
  float roll = 1.0 - smoothstep(0.0, ROLL, d);
  if (roll > 0.0) {
    vec2 inward = letter_inward(UV, data);
    float light = dot(inward, normalize(vec2(0.45, 1.0)));
    col = mix(col, mix(coral.rgb * 0.82, cream.rgb, 0.5 + 0.5 * light), 0.55 * roll);
  }

  float glint = letter_glint(SLANT, glint_x, 22.0);
  col = mix(col, cream.rgb + vec3(0.12), 0.35 * glint);

  vec3 wall = mix(side_tint.rgb, depth.rgb, walls.y) * (0.85 + 0.25 * fibre);
  float keyline = letter_cover(max(d + fuzz, walls.z) + 2.0, aa * 1.6);
  vec4 out_color = vec4(depth.rgb * 0.75, 0.85 * keyline);
  out_color = letter_over(out_color, vec4(wall, walls.x));
  out_color = letter_over(out_color, vec4(col, face));
  COLOR = vec4(clamp(out_color.rgb, 0.0, 1.0), out_color.a * VERTEX_COLOR.a);
}
