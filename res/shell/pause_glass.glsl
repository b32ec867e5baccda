// The pause glass behind the in-game settings: the screen as drawn so far, read from mipmap
// level 3 (an eighth of the resolution each way, filtered linearly, clamped at the edges), which
// blurs it, mixed toward `tint` by the tint's opacity and drawn opaque.
uniform vec4 tint;

void fragment() {
  vec3 blurred = textureLod(SCREEN_TEXTURE, SCREEN_UV, 3.0).rgb;
  COLOR = vec4(mix(blurred, tint.rgb, tint.a), 1.0);
}
