// A soft darkening behind the board-clear count, strongest in the middle of its rectangle.
uniform vec4 shade = vec4(0.0, 0.0, 0.0, 1.0);
uniform float amount = 0.0;
uniform vec2 size = vec2(119.0, 109.0);  // the rectangle it covers

void fragment() {
  vec2 p = abs(2.0 * clamp(LOCAL_POSITION / size, 0.0, 1.0) - 1.0);
  float a = (1.0 - smoothstep(0.41, 0.99, p.x)) * (1.0 - smoothstep(0.33, 0.98, p.y)) * amount;
  COLOR = vec4(shade.rgb, shade.a * a);
}
