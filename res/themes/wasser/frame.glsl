// The water look's defocused frame: the board seen through a pane of water, its rim blurred
// into a soft band of light 58 units beyond the board on every side. Well inside the rim it
// draws nothing, so the board's middle costs no blending.
void fragment() {
  vec2 local = LOCAL_POSITION - vec2(353.0);  // the 706-unit rectangle's own units
  vec2 q = abs(local) - vec2(305.0 - 32.0);
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - 32.0;
  if (d < -48.0) discard;
  float band = exp(-(d * d) / (2.0 * 16.0 * 16.0));
  float outer = exp(-max(d, 0.0) / 22.0) * (1.0 - smoothstep(-6.0, 6.0, -d));
  float top = 0.5 - 0.5 * clamp(local.y / 353.0, -1.0, 1.0);
  vec3 colour = mix(vec3(0.10, 0.55, 0.72), vec3(0.55, 0.95, 1.0), band * (0.4 + 0.6 * top));
  float alpha = band * 0.42 + outer * 0.20;
  COLOR = vec4(colour, clamp(alpha, 0.0, 1.0));
}
