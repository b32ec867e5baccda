// Rubber crumbs and dust: frame INSTANCE_CUSTOM.x of the four-frame debris strip, tinted by
// the instance's grey and alpha. An instance with a radius in INSTANCE_CUSTOM.y is a graphite
// grain instead: a disc of that radius in the middle of its quad (INSTANCE_CUSTOM.z units on a
// side), shaded as the canvas shades a smooth-edged circle that small: a polygon of sixteen
// sides whose edges fade out over a pixel.
void fragment() {
  float radius = INSTANCE_CUSTOM.y;
  if (radius > 0.0) {
    vec2 q = (UV - 0.5) * INSTANCE_CUSTOM.z;
    // Units per pixel: the quad is never turned.
    float unit = max(fwidth(q.x), 1e-5);
    const float side = 6.2831853 / 16.0;
    float across = (floor(atan(q.y, q.x) / side) + 0.5) * side;
    float beyond = dot(q, vec2(cos(across), sin(across))) - radius * cos(0.5 * side);
    COLOR = vec4(VERTEX_COLOR.rgb, VERTEX_COLOR.a * clamp(0.5 - beyond / unit, 0.0, 1.0));
  } else {
    float frame = clamp(floor(INSTANCE_CUSTOM.x + 0.5), 0.0, 3.0);
    vec2 uv = vec2((frame + clamp(UV.x, 0.01, 0.99)) / 4.0, UV.y);
    vec4 texel = texture(TEXTURE, uv);
    COLOR = texel * VERTEX_COLOR;
  }
}
