// The celebration's side veil over the whole screen: the tint rising toward the left and right
// edges, `width` the fraction of the screen width it reaches in from each side.
uniform vec4 tint = vec4(1.0, 1.0, 1.0, 1.0);
uniform float strength = 0.0;
uniform float width = 0.19;

void fragment() {
  float d = min(UV.x, 1.0 - UV.x);
  float a = pow(1.0 - smoothstep(0.0, max(width, 0.0001), d), 1.28) * strength;
  COLOR = vec4(tint.rgb, tint.a * a);
}
