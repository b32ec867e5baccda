// The Apricot progression's faceted letters: the face cut into flat planes, a light upper plane
// from cream to peach and a lower one from peach to coral with a hard crease between them, a
// chamfer around the edge whose facets turn with the edge's direction (lit up and left, shaded
// down and right), side walls down and to the right in side_tint toward depth as far as
// side_depth reaches, a dark keyline and a glint band along global x + 0.38 y = glint_x.
#include "feedback/lettering_data"

uniform vec4 cream = vec4(1.0, 0.9, 0.9, 1.0);
uniform vec4 peach = vec4(0.94, 0.5, 0.64, 1.0);
uniform vec4 coral = vec4(0.79, 0.2, 0.43, 1.0);
uniform vec4 side_tint = vec4(0.57, 0.15, 0.31, 1.0);
uniform vec4 depth = vec4(0.26, 0.08, 0.22, 1.0);
uniform float glint_x = -2000.0;
uniform float side_depth = 1.0;

const float SLANT = 0.38;
const float WALL_PIXELS = 12.0;
const float CHAMFER = 9.0;  // atlas pixels

// The nearest of the eight directions 45 degrees apart (a zero vector counts as pointing
// right), by comparisons with tan(22.5 degrees) instead of an arctangent, a sine and a cosine:
// the rasteriser runs the chamfer's branch for every pixel of the letters.
vec2 facet_direction(vec2 v) {
  const float TAN_HALF_STEP = 0.41421356;
  vec2 a = abs(v);
  vec2 s = vec2(v.x >= 0.0 ? 1.0 : -1.0, v.y >= 0.0 ? 1.0 : -1.0);
  if (a.y <= TAN_HALF_STEP * a.x) return vec2(s.x, 0.0);
  if (a.x <= TAN_HALF_STEP * a.y) return vec2(0.0, s.y);
  return s * 0.70710678;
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
  float crease = step(0.46, h);
  vec3 upper = mix(cream.rgb, peach.rgb, smoothstep(0.0, 0.46, h) * 0.75);
  vec3 lower = mix(peach.rgb, coral.rgb, 0.35 + 0.65 * smoothstep(0.46, 1.0, h));
  vec3 col = mix(upper, lower, crease);

  // Chamfer facets: the edge direction snapped to one of eight, each facet flat-lit.
  float chamfer = 1.0 - letter_cover(d - CHAMFER, aa);
  if (chamfer > 0.0) {
    float light = dot(facet_direction(letter_inward(UV, data)), normalize(vec2(0.5, 1.0)));
    vec3 lit = mix(coral.rgb * 0.78, mix(peach.rgb, cream.rgb, 0.85), 0.5 + 0.5 * light);
    col = mix(col, lit, chamfer);
  }

  float glint = letter_glint(SLANT, glint_x, 14.0);
  col = mix(col, vec3(1.0), 0.70 * glint * (0.6 + 0.4 * (1.0 - crease)));

  vec3 wall = mix(side_tint.rgb, depth.rgb, walls.y);
  float keyline = letter_cover(max(d, walls.z) + 2.5, aa);
  vec4 out_color = vec4(depth.rgb * 0.8, 0.92 * keyline);
  out_color = letter_over(out_color, vec4(wall, walls.x));
  out_color = letter_over(out_color, vec4(col, face));
  COLOR = vec4(out_color.rgb, out_color.a * VERTEX_COLOR.a);
}
