// The shadow that raised dark blocks throw from a held lamp onto the floor. Every quad covers one
// block's top face projected from the light, with a margin for the soft edge; all share these
// values. A floor point is in shadow when the line from it back toward the light passes through
// the top face of a raised cell, and never on top of a raised cell (a block or lamp stands above
// it). Canvas positions arrive in canvas units, `canvas_scale` canvas units per board unit.
uniform sampler2D occupied_cells;
uniform vec2 board_origin = vec2(0.0, 0.0);
uniform vec2 board_extent = vec2(592.0, 592.0);
uniform float canvas_scale = 1.0;
uniform vec2 light_origin = vec2(0.0, 0.0);
uniform float max_reach = 340.0;
uniform float opacity = 0.0;

const float STEP = 74.0;
const float HALF_FACE = 33.84;  // 94 % of a 72-unit cell, halved
const float LIFTED = 1.350427;  // the projection while the lamp is held (158 / 117)
const float LANDED = 1.02;      // and once it is down

float raised_at(vec2 board, float scale) {
  vec2 cell = board * scale / board_extent;
  if (cell.x < 0.0 || cell.y < 0.0 || cell.x >= 1.0 || cell.y >= 1.0) return 0.0;
  return texture(occupied_cells, cell).r;
}

void fragment() {
  float scale = max(canvas_scale, 0.0001);
  vec2 p = (CANVAS_POSITION - board_origin) / scale;
  vec2 light = (light_origin - board_origin) / scale;
  // The opacity falls linearly with the descent, and so does the projection.
  float descent = clamp((0.42 - opacity) / 0.35, 0.0, 1.0);
  float k = mix(LIFTED, LANDED, descent);
  vec2 top = light + (p - light) / k;
  vec2 centre = (floor(top / STEP) + 0.5) * STEP;
  vec2 q = abs(top - centre) - vec2(HALF_FACE - 6.0);
  float edge = (length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - 6.0) * k;
  float shade = (1.0 - smoothstep(-7.0, 3.5, edge)) * raised_at(top, scale);
  float fade = 1.0 - smoothstep(max_reach * 0.55, max_reach, length(p - light));
  COLOR = vec4(0.0, 0.0, 0.012, opacity * shade * fade * (1.0 - raised_at(p, scale)));
}
