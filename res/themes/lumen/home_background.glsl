// The Lumen home page's room: a dark wall with one lamp's warm pool high up and a floor line
// below it, sized by `extent` (layout units). Still.
uniform vec2 extent = vec2(720.0, 1280.0);

void fragment() {
  // From the item's own position: a colour rectangle has no texture coordinates across it.
  vec2 uv = clamp(LOCAL_POSITION / max(extent, vec2(1.0)), 0.0, 1.0);
  vec2 p = uv * extent;
  vec3 colour = mix(vec3(0.063, 0.063, 0.067), vec3(0.043, 0.043, 0.047), uv.y);
  vec2 lamp = vec2(0.5 * extent.x, 0.30 * extent.y);
  vec2 q = (p - lamp) / vec2(0.55 * extent.x, 0.32 * extent.y);
  colour += vec3(1.0, 0.94, 0.855) * 0.10 * exp(-dot(q, q) * 2.2);
  float floor_line = (uv.y - 0.78) * 40.0;
  colour += vec3(0.02) * exp(-floor_line * floor_line);
  COLOR = vec4(colour, 1.0);
}
