// The combo popup's halo: a soft elliptical glow and an elliptical ring that widens, both
// fading with `age` (seconds since the popup's word). Drawn over its 580 by 180 rectangle.
uniform float age = 0.0;
uniform vec4 tint = vec4(1.0, 0.85, 0.4, 1.0);
uniform vec2 canvas_size = vec2(580.0, 180.0);

void fragment() {
  vec2 q = (LOCAL_POSITION / canvas_size - 0.5) * vec2(2.0, 2.0);
  float r = length(q);
  float fade = 1.0 - smoothstep(0.0, 0.9, age);
  float glow = exp(-3.2 * r * r) * 0.35;
  float radius = 0.35 + 0.9 * smoothstep(0.0, 0.7, age);
  float band = (r - radius) / 0.07;
  float ring = exp(-band * band) * 0.45;
  COLOR = vec4(tint.rgb, clamp((glow + ring) * fade * tint.a, 0.0, 1.0));
}
