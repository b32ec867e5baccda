// Glazed ceramic tile: a rounded tile body under a glossy glaze that pools deeper at its rim, a
// faint craquelure and a soft shadow in the 5-unit margin. The glaze variation (0 to 63) is the
// column of the 64-texel variant texture the tile's face shows (CeramicRenderer::variant_region),
// so tiles of every variation share a material and draw together; the tint is the vertex colour.
// On the board cells (`board_cell` 1) the glaze also mirrors the held piece's cells and shows
// the line clear's light; `fracture` breaks a clear ghost along its cracks.
//
// `board_cell` and `breakable` are fixed per material, so each program carries only its own
// tiles' work (the software rasteriser runs both sides of every branch): board_cell 1 for the
// board cells, which may mirror and light but never break; 0 for the tray and held pieces and
// the clear ghosts, which never mirror. Of those only the ghosts break: `breakable` 0 leaves out
// the fracture's second crack pattern, most of a piece's work, and a ghost's copy takes 1 only
// once its fracture has begun, as it waits for its turn whole.
//
// The board cells mirror only while a piece is held (`mirrors` 1, another program), and then
// only within `mirror_bounds` (left, top, right, bottom in cells, the squares' softening
// included) do they run through the held cells: the rasteriser takes a loop's turn for a block
// of pixels only while one of them still needs it. They show the line clear's light only while
// it runs (`lit` 1, another program again).
#pragma specialise(board_cell)
#pragma specialise(breakable)
#pragma specialise(mirrors)
#pragma specialise(lit)
uniform int board_cell = 0;
uniform int breakable = 1;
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
uniform float fracture = 0.0;

float glaze_box(vec2 p, vec2 h, float r) {
  vec2 q = abs(p) - h + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

vec2 glaze_hash(vec2 p) {
  p = vec2(dot(p, vec2(127.1, 311.7)), dot(p, vec2(269.5, 183.3)));
  return fract(sin(p) * 43758.5453);
}

// Distance to the nearest crack of a cell pattern of `scale` units, seeded by `seed`.
float crack_distance(vec2 p, float scale, float seed) {
  vec2 g = p / scale;
  vec2 cell = floor(g);
  vec2 f = fract(g);
  float first = 8.0, second = 8.0;
  for (int j = -1; j <= 1; j++) {
    for (int i = -1; i <= 1; i++) {
      vec2 o = vec2(float(i), float(j));
      vec2 r = o + glaze_hash(cell + o + seed * 7.31) - f;
      float d = dot(r, r);
      if (d < first) {
        second = first;
        first = d;
      } else if (d < second) {
        second = d;
      }
    }
  }
  return (sqrt(second) - sqrt(first)) * scale;
}

void fragment() {
  vec4 tint = VERTEX_COLOR;
  // The column is the variation, the place across it the tile's own coordinate.
  float column = UV.x * 64.0;
  float variation = clamp(floor(column), 0.0, 63.0);
  vec2 uv = vec2(column - variation, UV.y);
  vec2 h = glaze_hash(vec2(variation, variation * 0.37));
  // The glaze rectangle reaches 5 units beyond the 72-unit tile: 82 units across.
  vec2 size = vec2(82.0);
  vec2 p = (uv - 0.5) * size;
  float d = glaze_box(p, vec2(36.0), 10.0);
  float body = 1.0 - smoothstep(-0.7, 0.7, d);

  // The glaze: the tint, a little lighter or deeper and warmer or cooler by the variation.
  vec3 glaze = tint.rgb * (0.97 + 0.06 * h.x);
  glaze = mix(glaze, glaze * vec3(1.03, 1.0, 0.95), h.y);
  // Thicker at the rim, so deeper in colour there; the middle gently domed.
  float rim = 1.0 - smoothstep(-9.0, -1.0, d);
  glaze = mix(glaze * vec3(0.80, 0.80, 0.86), glaze, rim);
  vec2 n2 = p / 36.0;
  vec3 normal = normalize(vec3(-0.35 * n2 * (1.0 - rim * 0.6), 1.0));
  vec3 l = normalize(vec3(-0.5, -0.7, 1.1));
  float diffuse = max(dot(normal, l), 0.0);
  glaze *= 0.82 + 0.22 * diffuse;
  // Craquelure, faint under the glaze.
  float crack = crack_distance(p + h * 40.0, 17.0 + 6.0 * h.x, variation);
  glaze *= 1.0 - 0.05 * (1.0 - smoothstep(0.0, 0.8, crack));
  // A glossy window highlight toward the upper left and a thin rim light.
  vec2 s = (p - vec2(-15.0, -17.0)) / vec2(16.0, 9.0);
  float window = exp(-dot(s, s)) * (0.55 + 0.3 * h.y);
  float edge = exp(-pow((d + 2.2) / 1.6, 2.0)) * clamp(-0.6 * n2.x - 0.8 * n2.y + 0.2, 0.0, 1.0);
  vec3 colour = glaze + vec3(1.0, 0.98, 0.93) * (0.30 * window + 0.22 * edge);

  if (board_cell == 1) {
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
  }

  // A clear ghost breaks along its cracks and loosens.
  float broken = 1.0;
  if (board_cell == 0 && breakable == 1 && fracture > 0.0) {
    float wide = crack_distance(p + h * 23.0, 21.0, variation + 3.0);
    broken = smoothstep(0.0, 0.5 + 5.0 * fracture, wide + 0.3 - 2.5 * fracture);
    broken *= 1.0 - 0.35 * fracture * fracture;
    colour *= 1.0 - 0.25 * fracture * (1.0 - smoothstep(0.0, 3.0, wide));
  }

  // A soft shadow down and right inside the margin.
  float ds = glaze_box(p - vec2(1.0, 2.5), vec2(36.0), 11.0);
  float shadow = (1.0 - smoothstep(-1.0, 4.0, ds)) * 0.22 * (1.0 - body);
  float alpha = body * broken + shadow * broken;
  vec3 shade = tint.rgb * vec3(0.35, 0.28, 0.22);
  COLOR = vec4((colour * body * broken + shade * shadow * broken) / max(alpha, 0.001),
               alpha * tint.a);
}
