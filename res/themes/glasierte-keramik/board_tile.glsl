// The glazed ceramic tile of the board cells while they mirror the held piece or show the line
// clear's light (see tile_glaze); at rest they wear the pieces' program, which reads nothing of
// the screen, and show their pictures.
//
// The board cells mirror only while a piece is held (`mirrors` 1), and then only within
// `mirror_bounds` (left, top, right, bottom in cells, the squares' softening included) do they
// run through the held cells: the rasteriser takes a loop's turn for a block of pixels only
// while one of them still needs it. They show the line clear's light only while it runs (`lit`
// 1). Each is fixed per program, as the software rasteriser runs both sides of every branch.
#include "themes/glasierte-keramik/tile_glaze"

#pragma specialise(mirrors)
#pragma specialise(lit)
uniform int mirrors = 1;
uniform int lit = 0;
uniform vec2 clear_light_origin = vec2(0.5, 0.5);
uniform vec2 clear_light = vec2(1.0, 0.0);
uniform vec2 cell_uv = vec2(0.1, 0.05);
uniform vec2 piece_center;
uniform vec2 piece_extent;
uniform float piece_half = 0.48;
uniform vec2 piece_cells[12];
uniform vec4 piece_tint = vec4(1.0, 1.0, 1.0, 1.0);
uniform float piece_height = 0.26;
uniform int piece_count = 0;
uniform vec4 mirror_bounds = vec4(-1e6, -1e6, 1e6, 1e6);

void fragment() {
  vec4 tint = VERTEX_COLOR;
  vec2 p, h;
  float variation, body;
  vec3 colour;
  glaze_face(UV, tint, p, h, variation, body, colour);

  vec2 here = SCREEN_UV / max(cell_uv, vec2(1e-5));
  if (mirrors == 1) {
    // The held piece's cells mirrored on the glaze, softer the higher it floats.
    float blur = 0.06 + 0.30 * piece_height;
    vec2 shift = vec2(0.08, 1.1) * piece_height;
    // Bounded by the count and indexed so the compiler cannot read a length from the array:
    // a loop of known length is unrolled, and the rasteriser then works out every cell for
    // every pixel. One softening of the nearest cell is the most of the cells' softenings;
    // outside the bounds every cell lies beyond its softening, and none is looked at.
    bool near = all(greaterThanEqual(here, mirror_bounds.xy)) &&
                all(lessThanEqual(here, mirror_bounds.zw));
    int looked_at = near ? piece_count : 0;
    float nearest = 1e9;
    for (int i = 0; i < looked_at; i++) {
      vec2 q = here - (piece_cells[min(i, 11)] + shift);
      nearest = min(nearest, max(abs(q.x), abs(q.y)) - piece_half);
    }
    float mirror = 1.0 - smoothstep(-blur, blur, nearest);
    // The piece takes the window's light off the glaze where it is mirrored, so even a piece
    // of the glaze's own colour shows as a deeper patch.
    float strength = 0.46 * (1.0 - 0.45 * piece_height) * piece_tint.a;
    colour = mix(colour, piece_tint.rgb * 0.74, mirror * strength * body);
  }
  // The line clear's light: a ring running out from its origin over a fading glow.
  if (lit == 1) {
    vec2 origin = clear_light_origin / max(cell_uv, vec2(1e-5));
    float r = length(here - origin);
    float ring = exp(-pow((r - clear_light.x * 9.0) / 0.9, 2.0));
    float glow = exp(-r * r / 6.0) * (1.0 - clear_light.x);
    colour += vec3(1.0, 0.93, 0.76) * clear_light.y * (ring + 0.6 * glow) * body;
  }
  COLOR = glaze_finish(colour, body, 1.0, p, tint);
}
