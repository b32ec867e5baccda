// A Retro board cell seen through the LCD: the pixel-art tile broken into the panel's dot
// matrix. The gaps between the dots darken and widen as the combo drives the LCD strength, and
// the lit dots gain a little contrast; at strength 0 the matrix is only a faint texture. The
// dots are counted across the tile's own square (`tile_size` units) rather than from its
// position, so all 64 cells draw as one batch; a board step of 74 holds a whole number of dots
// at the default pitch, so every cell's matrix lines up with the panel's.
uniform float lcd_strength = 0.0;
uniform float lcd_pitch = 4.111;
uniform float tile_size = 72.0;

void fragment() {
  float s = clamp(lcd_strength, 0.0, 1.0);
  vec2 cell = fract(UV * tile_size / max(lcd_pitch, 1.0));
  float gap = mix(0.08, 0.24, s);
  float dot_mask = step(gap, cell.x) * step(gap, cell.y);
  vec3 lit = clamp((COLOR.rgb - 0.5) * (1.0 + 0.22 * s) + 0.5, 0.0, 1.0);
  vec3 seam = COLOR.rgb * mix(0.90, 0.62, s);
  COLOR = vec4(mix(seam, lit, dot_mask), COLOR.a);
}
