// The plain score heart: three rounded squares on their corners, a soft halo outside, a bevel
// line inside the edge, light from above left and a slow shine. Drawn unshaded over a rect of
// `canvas_size` pixels whose top left is the item's origin.
uniform vec4 tint = vec4(1.0, 0.18, 0.42, 1.0);
uniform float energy = 0.0;
uniform float clock = 0.0;
uniform float animated = 1.0;
uniform float pulse = 0.0;
uniform float hit = 0.0;
uniform vec2 canvas_size = vec2(420.0, 360.0);

float heart_diamond(vec2 offset) {
  const float c = 0.70710678;
  vec2 turned = vec2(c * offset.x - c * offset.y, c * offset.x + c * offset.y);
  vec2 q = abs(turned) - 21.0;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - 4.0;
}

float heart_distance(vec2 p) {
  float d = heart_diamond(p - vec2(0.0, 19.0));
  d = min(d, heart_diamond(p - vec2(-35.3, -16.3)));
  return min(d, heart_diamond(p - vec2(35.3, -16.3)));
}

void fragment() {
  vec2 u = LOCAL_POSITION / canvas_size;
  vec2 p = (u - 0.5) * canvas_size / 1.22;
  float d = heart_distance(p);
  float body = 1.0 - smoothstep(-0.7, 1.0, d);
  float o = max(d, 0.0);
  float halo = exp(-o / (6.0 + 10.0 * energy)) * (1.0 - body) *
               (0.14 + 0.20 * energy + pulse * (0.08 + 0.16 * energy) + 0.18 * hit) *
               (1.0 - smoothstep(38.0, 62.0, o));
  float bevel_x = (d + 2.0) / 1.8;
  float bevel = exp(-bevel_x * bevel_x);
  float lit = clamp((18.0 - p.y - 0.35 * p.x) / 80.0, 0.0, 1.0);
  vec3 colour = tint.rgb * (0.78 + 0.26 * lit) + vec3(1.0, 0.96, 1.0) * bevel * (0.22 + 0.36 * lit);
  float band = (0.70 * p.x + 0.30 * p.y - 48.0 * sin(0.63 * clock)) / 7.0;
  colour += exp(-band * band) * smoothstep(-12.0, -3.0, d) * 0.22 * animated;
  COLOR = clamp(vec4(colour, body * (0.82 + 0.12 * energy) + halo), 0.0, 1.0);
}
