// A dark Lumen block: a matte rounded face in the grey of the encoded red, a soft bevel, and the
// weather's wet sheen and rain hits once they are written. The face colour carries data: red the
// grey, green the settled amount of a block that has just landed, alpha the tint's alpha. The
// Lumen lights and the room's ambient are added after this.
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
  float grey = VERTEX_COLOR.r;
  float settled = VERTEX_COLOR.g;
  vec2 p = UV * 2.0 - 1.0;
  float d = lumen_box(p, 0.94, 0.17);
  float body = 1.0 - smoothstep(-0.03, 0.01, d);
  float rim = smoothstep(-0.22, -0.02, d);
  float gradient = texture(TEXTURE, UV).r;
  float light_side = clamp(0.5 - 0.35 * (p.x + p.y), 0.0, 1.0);
  vec3 colour = vec3(grey * 0.78, grey * 0.76, grey * 0.73) * gradient;
  colour *= 1.0 - 0.28 * rim * (1.0 - light_side);
  colour += vec3(0.10, 0.095, 0.09) * rim * light_side;
  // Wet: darker stone with a thin sheen along the top edge, and the rain's rings.
  if (wet == 1) {
    vec2 world = (CANVAS_POSITION - weather_origin) * world_to_board;
    float hits = lumen_rain_hits(world, rain_clock, rain_amount);
    colour *= 1.0 - 0.22 * wetness;
    colour += vec3(0.16, 0.17, 0.19) * wetness * smoothstep(-0.5, 0.9, -p.y) * (1.0 - rim) * 0.35;
    colour += vec3(0.35) * hits * wetness;
  }
  // A block that has just landed settles in from a paler, lighter face.
  colour = mix(colour * 1.35 + 0.05, colour, settled);
  COLOR = vec4(colour, body * VERTEX_COLOR.a * mix(0.55, 1.0, settled));
}
