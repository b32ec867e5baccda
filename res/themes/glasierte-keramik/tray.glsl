// The glazed ceramic board tray: one glazed surface 614 by 620 units (12 beyond the board on the
// left, top and right, 18 below it) with a shallow well under every cell; occupied cells' wells
// darken under their tiles, and the line clear's light runs over the glaze.
//
// `lit` is 1 only while a clear's light runs (CeramicRenderer::clear_light): the resting tray's
// program leaves out the light's reads and arithmetic on every pixel.
#pragma specialise(lit)
uniform int lit = 0;
uniform int occupied_rows[8];
uniform vec2 clear_light_origin = vec2(0.5, 0.5);
uniform vec2 clear_light = vec2(1.0, 0.0);
// A constant: every uniform component a pixel reads costs the rasteriser.
const vec3 TRAY_TINT = vec3(0.914, 0.863, 0.773);

float tray_box(vec2 p, vec2 h, float r) {
  vec2 q = abs(p) - h + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void fragment() {
  vec2 size = vec2(614.0, 620.0);
  vec2 t = UV * size;
  vec2 b = t - vec2(12.0);  // board units, 0 to 590 across the cells
  float outer = tray_box(t - size * 0.5, size * 0.5, 26.0);
  float alpha = 1.0 - smoothstep(-0.8, 0.8, outer);

  vec3 colour = TRAY_TINT;
  // The rim: lit along its upper-left edge, deeper toward the lower right.
  float rim = exp(-pow((outer + 3.0) / 2.5, 2.0));
  vec2 toward = (t - size * 0.5) / (size * 0.5);
  colour += vec3(0.10) * rim * clamp(-toward.x - toward.y, -0.6, 1.0);
  colour *= 1.0 - 0.06 * smoothstep(0.4, 1.2, toward.y);

  // The well of the cell under this point.
  vec2 cell = clamp(floor(b / 74.0), vec2(0.0), vec2(7.0));
  vec2 p = b - cell * 74.0 - vec2(36.0);
  float d = tray_box(p, vec2(35.5), 9.0);
  float inside = 1.0 - smoothstep(-1.0, 1.0, d);
  int row = occupied_rows[int(cell.y)];
  bool occupied = ((row >> int(cell.x)) & 1) == 1;
  float facing = clamp((-p.x - p.y) / 48.0, -1.0, 1.0);
  float wall = exp(-0.35 * abs(d + 1.5));
  colour *= 1.0 - 0.05 * inside;
  colour += vec3(wall * (-0.035 - 0.07 * facing)) * inside;
  colour += vec3(0.05 * exp(-pow(0.5 * (d - 1.5), 2.0)));
  if (occupied) colour *= 1.0 - 0.16 * inside * (1.0 - smoothstep(-30.0, -4.0, d));

  // A gloss band across the upper part of the tray.
  colour += vec3(1.0, 0.98, 0.94) * 0.05 * exp(-pow((t.y - 0.22 * size.y + 0.3 * t.x) / 90.0, 2.0));

  // The line clear's light, in board units from its screen origin.
  if (lit == 1) {
    float units_per_pixel = max(abs(dFdx(t.x)), abs(dFdy(t.x)));
    units_per_pixel = max(units_per_pixel, max(abs(dFdx(t.y)), abs(dFdy(t.y))));
    vec2 away = (SCREEN_UV - clear_light_origin) / max(SCREEN_PIXEL_SIZE, vec2(1e-6));
    float r = length(away) * units_per_pixel;
    float ring = exp(-pow((r - clear_light.x * 660.0) / 60.0, 2.0));
    float glow = exp(-r * r / 40000.0) * (1.0 - clear_light.x);
    colour += vec3(1.0, 0.93, 0.76) * clear_light.y * (0.8 * ring + 0.5 * glow);
  }

  COLOR = vec4(colour, alpha);
}
