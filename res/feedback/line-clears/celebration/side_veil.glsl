// The celebration's side veil over the whole screen: the tint rising toward the left and right
// edges, `width` the fraction of the screen width it reaches in from each side.
uniform vec4 tint = vec4(1.0, 1.0, 1.0, 1.0);
uniform float strength = 0.0;
uniform float width = 0.19;
uniform vec2 size = vec2(720.0, 1280.0);  // the rectangle it covers

void fragment() {
  float u = clamp(LOCAL_POSITION.x / max(size.x, 1.0), 0.0, 1.0);
  float d = min(u, 1.0 - u);
  float a = pow(1.0 - smoothstep(0.0, max(width, 0.0001), d), 1.28) * strength;
  COLOR = vec4(tint.rgb, tint.a * a);
}
