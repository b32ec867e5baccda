// The Lumen heart: the score heart's three rounded diamonds as one warm lamp, a frosted body with
// a hot centre and a halo that grows with `glow`. `centred` draws it around the middle of a
// `canvas_size` rect; the home page lights all its lamps, breathes and spreads at launch.
uniform bool centred;
uniform float glow = 1.0;
uniform bool all_lamps;
uniform float breathing = 0.0;
uniform float launch_spread = 0.0;
uniform float launch_glow = 0.0;
uniform vec2 canvas_size = vec2(420.0, 360.0);

float lumen_heart_diamond(vec2 offset) {
  const float c = 0.70710678;
  vec2 turned = vec2(c * offset.x - c * offset.y, c * offset.x + c * offset.y);
  vec2 q = abs(turned) - 21.0;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - 4.0;
}

void fragment() {
  vec2 u = centred ? LOCAL_POSITION / canvas_size : UV;
  vec2 p = (u - 0.5) * canvas_size / 1.22;
  // At launch the upper lamps part by `launch_spread` units along their own diagonals and then
  // press back together (negative).
  const vec2 apart = vec2(0.9080, 0.4193);
  float d1 = lumen_heart_diamond(p - vec2(0.0, 19.0));
  float d2 = lumen_heart_diamond(p - vec2(-35.3, -16.3) - vec2(-apart.x, -apart.y) * launch_spread);
  float d3 = lumen_heart_diamond(p - vec2(35.3, -16.3) - vec2(apart.x, -apart.y) * launch_spread);
  float d = min(d1, min(d2, d3));
  float body = 1.0 - smoothstep(-0.7, 1.0, d);
  float breath = 1.0 + breathing * sin(TIME * 1.7);
  float g = (glow + launch_glow) * breath;
  float o = max(d, 0.0);
  float halo = exp(-o / (7.0 + 9.0 * g)) * (1.0 - body) * 0.30 * g *
               (1.0 - smoothstep(40.0, 70.0, o));
  float lit_lamps = all_lamps ? 1.0 : 0.8 + 0.2 * step(d1, min(d2, d3));
  float core = exp(-dot(p, p) / 2600.0);
  vec3 warm = vec3(0.945, 0.875, 0.765);
  vec3 colour = warm * (0.72 + 0.22 * g * lit_lamps) + vec3(0.06, 0.05, 0.03) * core * g;
  colour = mix(vec3(1.0, 0.92, 0.80), colour, body);
  COLOR = clamp(vec4(colour, body + halo), 0.0, 1.0);
}
