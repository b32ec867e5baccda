// The glazed ceramic tile's face, shared by the pieces' program (tile) and the board cells'
// (board_tile): a rounded tile body under a glossy glaze that pools deeper at its rim, a faint
// craquelure and a soft shadow in the 5-unit margin. The glaze variation (0 to 63) is the
// column of the 64-texel variant texture the tile's face shows (CeramicRenderer::variant_region),
// so tiles of every variation share a material and draw together; the tint is the vertex colour.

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

// The glazed face at `tile_uv` for `tint`: its place `p` in units from the middle, the
// variation's hash `h`, the variation, the body's coverage and the glaze's colour.
void glaze_face(vec2 tile_uv, vec4 tint, out vec2 p, out vec2 h, out float variation,
                out float body, out vec3 colour) {
  // The column is the variation, the place across it the tile's own coordinate.
  float column = tile_uv.x * 64.0;
  variation = clamp(floor(column), 0.0, 63.0);
  vec2 uv = vec2(column - variation, tile_uv.y);
  h = glaze_hash(vec2(variation, variation * 0.37));
  // The glaze rectangle reaches 5 units beyond the 72-unit tile: 82 units across.
  vec2 size = vec2(82.0);
  p = (uv - 0.5) * size;
  float d = glaze_box(p, vec2(36.0), 10.0);
  body = 1.0 - smoothstep(-0.7, 0.7, d);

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
  colour = glaze + vec3(1.0, 0.98, 0.93) * (0.30 * window + 0.22 * edge);
}

// The face over its soft shadow down and right inside the margin, `broken` of it left.
vec4 glaze_finish(vec3 colour, float body, float broken, vec2 p, vec4 tint) {
  float ds = glaze_box(p - vec2(1.0, 2.5), vec2(36.0), 11.0);
  float shadow = (1.0 - smoothstep(-1.0, 4.0, ds)) * 0.22 * (1.0 - body);
  float alpha = body * broken + shadow * broken;
  vec3 shade = tint.rgb * vec3(0.35, 0.28, 0.22);
  return vec4((colour * body * broken + shade * shadow * broken) / max(alpha, 0.001),
              alpha * tint.a);
}
