// The moving water sheet behind the water clear's word: the pools of the flow state filled with
// the tier's water tone, caustics drifting through them and a bright meniscus at their rims;
// `strength` fades the whole sheet, 0 at rest.
#include "feedback/line-clears/wasser-clears/water_pools"

uniform vec4 tint = vec4(0.36, 0.92, 1.0, 1.0);
uniform float strength = 0.0;
uniform vec2 sheet_size = vec2(400.0, 200.0);
// Where the drawn rectangle lies in the sheet: only the box round the pools is drawn.
uniform vec2 sheet_offset = vec2(0.0, 0.0);

void fragment() {
  if (strength <= 0.0) {
    COLOR = vec4(0.0);
    return;
  }
  vec2 q = 2.0 * (LOCAL_POSITION + sheet_offset) / max(sheet_size, vec2(1.0)) - 1.0;
  float depth = water_depth(q);
  float rim = depth * (1.0 - depth) * 4.0;
  vec2 c = q * vec2(6.0, 3.0) + vec2(phase * 5.0, phase * 2.0);
  float caustic = pow((0.5 + 0.5 * sin(c.x + sin(c.y * 1.3 + phase * 6.0))) *
                      (0.5 + 0.5 * sin(c.y * 1.1 + sin(c.x * 0.9 - phase * 5.0))), 2.0);
  vec3 colour = mix(tint.rgb * 0.55, tint.rgb, 0.4 + 0.6 * depth);
  colour += vec3(0.8, 1.0, 1.0) * (caustic * 0.25 * depth + rim * 0.30);
  float alpha = (depth * 0.62 + rim * 0.25) * strength;
  COLOR = vec4(colour, clamp(alpha, 0.0, 1.0) * VERTEX_COLOR.a);
}
