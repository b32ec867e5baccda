// The Lumen room behind the board: a near-black wall fading to the floor's darker grey, a faint
// plaster grain, and once the weather writes them, the wet floor's reflections of the lamps
// (x, y, energy, radius in stage units; those on first). Dry and still by default.
uniform float wetness = 0.0;
uniform float rain_amount = 0.0;
uniform float rain_clock = 0.0;
uniform vec2 weather_origin = vec2(0.0, 0.0);
uniform float world_to_board = 1.0;
uniform vec4 reflection_lamps[5];
// How many of them are on: those come first. Each count is a program of its own: the loop then
// unrolls and reads its lamps directly, where a counted loop read them for every pixel apart
// (the weather writes 0 while dry, so the dry room is one program).
#pragma specialise(reflection_count)
uniform int reflection_count = 0;
// 1 once the weather has wet the board (it writes this with the wetness). Each value is a
// program of its own: dry, no pixel pays for the sheen and the rain's rings.
#pragma specialise(wet)
uniform int wet = 0;

#include "./tile_shape"
#include "themes/shared/board_cover"

void fragment() {
  vec3 top = vec3(0.063, 0.063, 0.067);
  vec3 bottom = vec3(0.043, 0.043, 0.047);
  vec3 colour = mix(top, bottom, UV.y);
  // Behind the opaque frame the wall needs none of its detail.
  if (under_board(SCREEN_UV)) {
    COLOR = vec4(colour, 1.0);
    return;
  }
  colour *= 0.94 + 0.12 * lumen_hash(floor(FRAGCOORD.xy / 3.0));
  if (wet == 1) {
    vec2 world = (CANVAS_POSITION - weather_origin) * world_to_board;
    vec3 reflected = vec3(0.0);
    // Only the lamps that are on: the rasteriser would run the body for each of five.
    for (int i = 0; i < reflection_count; ++i) {
      vec4 lamp = reflection_lamps[i];
      vec2 q = (world - lamp.xy) / vec2(lamp.w * 0.35, lamp.w * 1.6);
      reflected += vec3(1.0, 0.94, 0.855) * lamp.z * exp(-dot(q, q));
    }
    colour += reflected * wetness * 0.08;
    colour += vec3(0.12) * lumen_rain_hits(world, rain_clock, rain_amount) * wetness;
  }
  COLOR = vec4(colour, 1.0);
}
