// Shared by the pencil look's shaders: the mask atlases' cells (8 by 8, cell i at column
// i mod 8, row i div 8) and the paper's tooth.
vec2 atlas_uv(int cell, vec2 uv) {
  vec2 at = vec2(float(cell % 8), float(cell / 8));
  return (at + clamp(uv, vec2(0.003), vec2(0.997))) / 8.0;
}

float tooth_hash(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}

// How much ink a tile drawing puts down: the outline up to `outline` of its drawing order,
// and the inside's shading (graphite hatching, kept in the graphite atlas' alpha, or the
// ballpoint's scribble).
float drawing_ink(vec4 m, bool pen, float outline) {
  float line = m.r * step(m.g, outline + 0.002);
  float inside = pen ? m.b * 0.62 : m.b * (0.18 + 0.64 * m.a);
  return clamp(max(line * 0.96, inside), 0.0, 1.0);
}
