// The celebration's side veil over the whole screen: the tint rising toward the left and right
// edges, `width` the fraction of the screen width it reaches in from each side.
uniform vec4 tint = vec4(1.0, 1.0, 1.0, 1.0);
uniform float strength = 0.0;
uniform float width = 0.19;
uniform vec2 size = vec2(720.0, 1280.0);  // the rectangle it covers

void fragment() {
  float u = clamp(LOCAL_POSITION.x / max(size.x, 1.0), 0.0, 1.0);
  float t = min(u, 1.0 - u) / max(width, 0.0001);
  // pow(1 - smoothstep(0, 1, t), 1.28) to within 0.00006, as a polynomial in t: the software
  // rasteriser's power is dear, and the veil's two screen-high strips show every streak frame.
  float rise = -1.2324249;
  rise = rise * t + 3.7334727;
  rise = rise * t - 5.3763540;
  rise = rise * t + 3.7487259;
  rise = rise * t + 1.8668201;
  rise = rise * t - 3.7341970;
  rise = rise * t - 0.0060414;
  rise = rise * t + 1.0000570;
  float a = t < 1.0 ? clamp(rise, 0.0, 1.0) * strength : 0.0;
  COLOR = vec4(tint.rgb, tint.a * a);
}
