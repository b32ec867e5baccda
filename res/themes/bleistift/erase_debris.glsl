// Rubber crumbs and dust: frame INSTANCE_CUSTOM.x of the four-frame debris strip, tinted by
// the instance's grey and alpha.
void fragment() {
  float frame = clamp(floor(INSTANCE_CUSTOM.x + 0.5), 0.0, 3.0);
  vec2 uv = vec2((frame + clamp(UV.x, 0.01, 0.99)) / 4.0, UV.y);
  vec4 texel = texture(TEXTURE, uv);
  COLOR = texel * VERTEX_COLOR;
}
