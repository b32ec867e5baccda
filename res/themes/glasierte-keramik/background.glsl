// The Glasierte Keramik backdrop: a wall of glazed square tiles in warm daylight. The tiles
// bulge softly (RELIEF), their grout lines darken (EDGE), a fine grain runs through the glaze
// (GRAIN), a window's light falls from the upper left (DAYLIGHT, WINDOW_STRENGTH,
// LIGHT_STRENGTH) and a shelf line (HORIZON) lies a little below the board, whose
// silhouette (`board_rect`: left, top, width, height from the backdrop's corner, all zero while
// the board is hidden) casts a soft shadow on the wall. Toward the tray the tiles, grout and
// shadows give way to the plain wall, whose own warm greys stay (the look's yellow quiet colours
// would cut the wall off under the board).
#include "themes/shared/background_clarity"
#include "themes/shared/board_cover"

// The wall's own colours (#DAD0BE, #CCB99F, #EEE5D4, #FFF1D9 in whole float steps) and
// strengths: constants, as every uniform component a pixel reads costs the rasteriser.
const vec3 TOP = vec3(0.854901969, 0.815686285, 0.745098054);
const vec3 BOTTOM = vec3(0.800000012, 0.725490212, 0.623529434);
const vec3 FIELD_TINT = vec3(0.933333337, 0.898039222, 0.831372559);
const vec3 DAYLIGHT = vec3(1.0, 0.945098042, 0.850980401);
const float RELIEF = 0.23;
const float EDGE = 0.07;
const float HORIZON = 0.08;
const float GRAIN = 0.007;
const float LIGHT_STRENGTH = 0.22;
const float WINDOW_STRENGTH = 0.72;
uniform vec2 render_extent = vec2(720.0, 1280.0);
uniform vec4 board_rect = vec4(0.0);

// 1 for the rows above the clarity band, which the stage draws with a program of their own
// (themes/stage/stage_backdrop_rect): every pixel there shows full detail, so that program
// leaves out the band and the cover.
#pragma specialise(above_band)
uniform int above_band = 0;

const float TILE = 92.0;

float hash12(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}

float box_distance(vec2 p, vec4 rect, float radius) {
  vec2 half_size = rect.zw * 0.5;
  vec2 q = abs(p - (rect.xy + half_size)) - half_size + radius;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void fragment() {
  vec2 size = max(render_extent, vec2(1.0));
  vec2 p = LOCAL_POSITION;
  vec2 uv = clamp(p / size, 0.0, 1.0);

  vec3 wall = mix(TOP, BOTTOM, smoothstep(0.0, 1.0, uv.y));
  vec3 plain = mix(wall, FIELD_TINT, 0.35);
  float presence = 1.0;
  if (above_band == 0) {
    presence = background_presence(SCREEN_UV);
    if (under_board(SCREEN_UV) || presence <= 0.0) {
      COLOR = vec4(plain, 1.0);
      return;
    }
  }
  // The tiles: a gentle dome on each, grout between.
  vec2 cell = fract(p / TILE) - 0.5;
  vec2 tile_id = floor(p / TILE);
  float dome = 1.0 - dot(cell, cell) * 2.0;
  float shade = RELIEF * (dome - 0.5) * 0.5 + RELIEF * 0.35 * (-cell.x - cell.y) * 0.5;
  float grout = smoothstep(0.455, 0.5, max(abs(cell.x), abs(cell.y)));
  float variation = (hash12(tile_id) - 0.5) * 0.05;
  vec3 glaze = mix(wall, FIELD_TINT, 0.55) * (1.0 + shade + variation);
  glaze += vec3((hash12(floor(p)) - 0.5) * GRAIN * 4.0);
  vec3 colour = mix(glaze, wall * (1.0 - EDGE * 3.0), grout);

  // The window's light from the upper left.
  vec2 w = vec2(uv.x * 1.1 - 0.05, uv.y * 1.6 - 0.1);
  float window = smoothstep(0.75, 0.0, length(w)) * WINDOW_STRENGTH;
  colour = mix(colour, DAYLIGHT, window * LIGHT_STRENGTH);

  // The shelf below the board, and the board's soft shadow on the wall.
  if (board_rect.z > 0.0) {
    float shelf_y = board_rect.y + board_rect.w + HORIZON * size.y;
    colour *= 1.0 - 0.10 * smoothstep(shelf_y, shelf_y + 6.0, p.y);
    colour = mix(colour, DAYLIGHT, 0.25 * exp(-abs(p.y - shelf_y) / 2.0));
    vec4 shadow_rect = board_rect + vec4(10.0, 18.0, 0.0, 0.0);
    float d = box_distance(p, shadow_rect, 26.0);
    colour *= 1.0 - 0.16 * (1.0 - smoothstep(-10.0, 42.0, d));
  }
  colour = clamp(colour, 0.0, 1.0);
  COLOR = vec4(above_band == 1 ? colour : mix(plain, colour, presence), 1.0);
}
