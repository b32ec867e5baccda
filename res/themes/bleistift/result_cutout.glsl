// A drawn result button cut out of the paper: the art's own ink stays, its paper turns clear,
// so the button sits on the result screen's paper as if drawn on it. `pressed` darkens the
// ink a little while the button is held.
uniform float pressed = 0.0;

void fragment() {
  vec4 c = texture(TEXTURE, UV) * COLOR;
  float lum = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  // Near-white paper is cut away; anything drawn keeps its full cover.
  float cover = smoothstep(0.97, 0.82, lum);
  vec3 ink = c.rgb * (1.0 - 0.18 * clamp(pressed, 0.0, 1.0));
  COLOR = vec4(ink, c.a * cover);
}
