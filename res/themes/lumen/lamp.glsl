// A Lumen lamp block: a warm glowing face whose brightness is the encoded lamp strength (1 the
// full lamp, 0.52 the dim one), a hot core and a cooler frosted rim; the weather's sheen and rain
// hits once they are written. Green carries the settled amount of a lamp that has just landed.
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
  float strength = VERTEX_COLOR.r;
  float settled = VERTEX_COLOR.g;
  vec2 p = UV * 2.0 - 1.0;
  float d = lumen_box(p, 0.94, 0.17);
  float body = 1.0 - smoothstep(-0.03, 0.01, d);
  float rim = smoothstep(-0.26, -0.02, d);
  float core = exp(-dot(p, p) * 1.6);
  vec3 warm = vec3(1.0, 0.94, 0.855);
  // Above 1 on purpose: the room's ambient darkens every lit item, and a lamp must still read as
  // a source of light.
  float glow = (0.62 + 0.95 * strength) * (0.86 + 0.32 * core);
  vec3 colour = warm * glow * (1.0 - 0.30 * rim);
  colour += vec3(0.10, 0.08, 0.05) * rim * clamp(0.5 - 0.4 * (p.x + p.y), 0.0, 1.0);
  if (wet == 1) {
    vec2 world = (CANVAS_POSITION - weather_origin) * world_to_board;
    colour += vec3(0.25) * lumen_rain_hits(world, rain_clock, rain_amount) * wetness;
    colour *= 1.0 - 0.08 * wetness * rim;
  }
  // A lamp that has just landed warms up from a dimmer glow.
  colour *= mix(0.55, 1.0, settled);
  COLOR = vec4(colour, body * VERTEX_COLOR.a);
}
