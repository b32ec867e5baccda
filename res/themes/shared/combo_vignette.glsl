// The combo vignette: the screen's edges and corners tinted in the look's colour, reaching in
// further and deeper as `strength` grows (0 none, about 1 at a long combo, a little more on a
// heart beat). Drawn over the whole visible screen; the middle stays clear for the board.
uniform vec4 tint = vec4(1.0, 1.0, 1.0, 1.0);
uniform float strength = 0.0;

void fragment() {
  vec2 q = (SCREEN_UV - 0.5) * 2.0;
  // Portrait screens: the sides are nearer the board than the top and bottom.
  float r = length(q * vec2(1.0, 0.82));
  float s = clamp(strength, 0.0, 1.2);
  float reach = 1.32 - 0.42 * s;
  float edge = smoothstep(reach - 0.55, reach + 0.35, r);
  float alpha = edge * edge * (0.22 + 0.30 * s) * min(s * 3.0, 1.0);
  COLOR = vec4(tint.rgb, clamp(alpha * tint.a, 0.0, 1.0));
}
