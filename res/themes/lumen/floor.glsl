// An empty Lumen cell: a recessed floor tile in the empty colour, darker towards its edges, with
// a faint grain; wet, it darkens and catches a sheen and the rain's rings.
uniform float wetness = 0.0;
uniform float rain_amount = 0.0;
uniform float rain_clock = 0.0;
uniform vec2 weather_origin = vec2(0.0, 0.0);
uniform float world_to_board = 1.0;
// 1 once the weather has wet the board (it writes this with the wetness). Each value is a
// program of its own: dry, no pixel pays for the sheen and the rain's rings.
#pragma specialise(wet)
uniform int wet = 0;

#include "./tile_shape"

void fragment() {
  vec2 p = UV * 2.0 - 1.0;
  float d = lumen_box(p, 0.96, 0.12);
  float body = 1.0 - smoothstep(-0.02, 0.015, d);
  float edge = smoothstep(-0.35, 0.0, d);
  float grain = lumen_hash(floor(UV * 36.0)) * 0.05;
  vec3 colour = VERTEX_COLOR.rgb * (1.0 - 0.35 * edge + grain);
  if (wet == 1) {
    vec2 world = (CANVAS_POSITION - weather_origin) * world_to_board;
    colour *= 1.0 - 0.25 * wetness;
    colour += vec3(0.05, 0.055, 0.065) * wetness * (1.0 - edge);
    colour += vec3(0.22) * lumen_rain_hits(world, rain_clock, rain_amount) * wetness;
  }
  COLOR = vec4(colour, body * VERTEX_COLOR.a);
}
