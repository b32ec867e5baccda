// The heads-up lettering of the Lumen look: the label's own glyphs and colours, brightened so
// they read through the room's ambient, with a slow warm flicker while `animate` is on and, when
// wet, a cooler glaze that runs down the letters.
uniform float wetness = 0.0;
uniform bool animate;

void fragment() {
  vec4 c = COLOR;
  float flicker = animate ? 1.0 + 0.035 * sin(TIME * 2.3) * sin(TIME * 0.71 + 1.3) : 1.0;
  vec3 colour = c.rgb * 1.45 * flicker;
  float run = smoothstep(0.2, 1.0, UV.y);
  colour = mix(colour, colour * vec3(0.86, 0.92, 1.02), wetness * run * 0.6);
  COLOR = vec4(colour, c.a);
}
