// The front face of the raised reward lettering: a vertical gradient from the top tint to the
// bottom tint, brightened by a gloss band near the top and by a slanted sweep that travels
// across the 560-unit face about every 2.08 s. Works in the label's own units; the glyph's
// coverage stays the alpha.
uniform vec4 top_tint = vec4(1.0, 1.0, 1.0, 1.0);
uniform vec4 bottom_tint = vec4(1.0, 0.7, 0.2, 1.0);
uniform float height = 108.0;
uniform float sheen = 0.42;

float gauss(float x, float center, float width) {
  float d = (x - center) / width;
  return exp(-d * d);
}

void fragment() {
  float coverage = COLOR.a;
  float y = clamp(LOCAL_POSITION.y / height, 0.0, 1.0);
  float x = LOCAL_POSITION.x;
  vec3 face = mix(top_tint.rgb, bottom_tint.rgb, smoothstep(0.22, 0.83, y));
  float gloss = gauss(y, 0.30, 0.17) * 0.20;
  float sweep_center = mix(-0.20, 1.25, fract(TIME * 0.48));
  float sweep = gauss(x / 560.0 + 0.22 * y, sweep_center, 0.10) * 0.21;
  face = mix(face, vec3(1.0), clamp((gloss + sweep) * sheen, 0.0, 1.0));
  float alpha = mix(top_tint.a, bottom_tint.a, smoothstep(0.22, 0.83, y));
  COLOR = vec4(face, coverage * alpha) * VERTEX_COLOR;
}
