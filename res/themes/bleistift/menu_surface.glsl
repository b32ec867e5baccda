// The pencil look's home buttons: a sheet of paper with a hand-drawn double edge in the ink
// (blue for a ballpoint), sinking a little when pressed. Same rectangle and uniforms as the
// sculpted surface.
uniform vec2 shape_size = vec2(196.0, 154.0);
uniform float radius = 16.0;
uniform float pressed;
uniform float hovered;
uniform float opacity = 1.0;
uniform float ballpoint;
uniform vec4 base_tint = vec4(1.0, 0.98, 0.93, 1.0);
uniform vec4 edge_tint = vec4(0.2, 0.2, 0.22, 1.0);

float rounded_box(vec2 p, vec2 h, float r) {
  vec2 q = abs(p) - h + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void fragment() {
  vec2 extent = shape_size + 56.0;
  vec2 p = LOCAL_POSITION - extent * 0.5 - vec2(0.0, 2.0 * clamp(pressed, 0.0, 1.0));
  vec2 h = shape_size * 0.5 - 2.0;
  float r = min(radius, min(h.x, h.y));
  float d = rounded_box(p, h, r);
  float wobble = 0.6 * sin(p.x * 0.11 + p.y * 0.07) + 0.4 * sin(p.y * 0.19 - p.x * 0.05);
  float sheet = 1.0 - smoothstep(-0.8, 0.8, d);
  float stroke = 1.0 - smoothstep(0.6, 1.6, abs(d + 1.0 + wobble * 0.5));
  float second = (1.0 - smoothstep(0.4, 1.2, abs(d + 4.5 - wobble))) * 0.45;
  vec3 ink = ballpoint > 0.5 ? vec3(0.09, 0.16, 0.66) : edge_tint.rgb;
  vec3 paper = base_tint.rgb * (0.97 + 0.03 * hovered);
  float ink_share = clamp(stroke + second, 0.0, 1.0);
  vec3 rgb = mix(paper, ink, ink_share);
  float alpha = max(sheet, stroke) * opacity;
  COLOR = vec4(rgb, clamp(alpha, 0.0, 1.0));
}
