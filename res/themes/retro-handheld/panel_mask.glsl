// The Retro LCD panel and tray bed pictures: inside a rounded inset (fractions of the picture,
// start and end side, with elliptic corners of `radius`) the picture shows the LCD's dot matrix,
// whose seams deepen with the LCD strength; the painted rim outside it is left as drawn.
// `lcd_extent` is the board's size: the picture reaches 24 units beyond it on every side, and
// the dots line up with the board's cells.
uniform vec2 inset = vec2(0.004, 0.004);
uniform vec2 inset_end = vec2(0.004, 0.006);
uniform vec2 radius = vec2(0.041, 0.041);
uniform float lcd_strength = 0.0;
uniform float lcd_pitch = 4.111;
uniform vec2 lcd_extent = vec2(590.0, 590.0);

void fragment() {
  vec2 size = lcd_extent + vec2(48.0);
  vec2 p = UV * size;
  vec2 lo = inset * size;
  vec2 hi = size - inset_end * size;
  vec2 r = max(radius * size, vec2(1e-3));
  vec2 q = abs(p - 0.5 * (lo + hi)) - (0.5 * (hi - lo) - r);
  bool inside = q.x <= r.x && q.y <= r.y &&
                (q.x <= 0.0 || q.y <= 0.0 || length(q / r) <= 1.0);
  if (inside) {
    float s = clamp(lcd_strength, 0.0, 1.0);
    vec2 cell = fract((p - vec2(24.0)) / max(lcd_pitch, 1.0));
    float gap = mix(0.10, 0.26, s);
    float dot_mask = step(gap, cell.x) * step(gap, cell.y);
    vec3 seam = COLOR.rgb * mix(0.94, 0.74, s);
    vec3 lit = mix(COLOR.rgb, COLOR.rgb * vec3(0.96, 1.03, 0.94), 0.5 * s);
    COLOR.rgb = mix(seam, lit, dot_mask);
  }
}
