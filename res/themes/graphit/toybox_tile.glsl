// The face of a toybox block: its art, pressed a little into the board at its foot, where the
// plastic catches the brown of the wood (`contact_depth`, 0 to 1: how deep that foot reads).
uniform float contact_depth = 0.34;

void fragment() {
  vec4 c = COLOR;
  float foot = smoothstep(0.72, 0.97, UV.y);
  c.rgb *= 1.0 - contact_depth * 0.32 * foot;
  c.rgb *= mix(vec3(1.0), vec3(1.0, 0.92, 0.84), contact_depth * foot);
  COLOR = c;
}
