// Reading the clear-lettering atlases. Their pixels carry data rather than colour: red the
// signed distance to the glyph's edge (128 on the edge, 127 / 24 per pixel inward), green the
// height within the glyph (0 at the cap height, 1 at the baseline), blue how much red grows
// from three texels left to three right (128 none), alpha the glyph's coverage.

// Atlas pixels inside the ink, negative outside (down to -24). The atlases have no mipmaps, so
// level 0 is what every sample reads, also inside branches.
float letter_distance_of(vec4 texel) {
  return (texel.r * 255.0 - 128.0) * (24.0 / 127.0);
}
float letter_distance(vec2 uv) {
  return letter_distance_of(textureLod(TEXTURE, uv, 0.0));
}

// The face's colour by its height: `top` at the cap height, `middle` halfway, `foot` at the
// baseline, each half eased.
vec3 letter_gradient(float h, vec3 top, vec3 middle, vec3 foot) {
  return h < 0.5 ? mix(top, middle, smoothstep(0.0, 0.5, h))
                 : mix(middle, foot, smoothstep(0.5, 1.0, h));
}

// Coverage of the shape `d` pixels inside its edge, antialiased over about one screen pixel.
float letter_cover(float d, float aa) {
  return clamp(d / aa + 0.5, 0.0, 1.0);
}

// The inward direction of the edge in texture space (y down) at `uv`, whose atlas pixel is
// `texel`: red's growth between reads three texels to either side (nearer ones would make it
// noisy). The atlas stores the growth across in blue (filtering is linear, so the filtered step
// is the step of filtered reads); the growth down takes two reads. Only near the edge: deep
// inside the distance is clamped and has no direction.
vec2 letter_inward(vec2 uv, vec4 texel) {
  vec2 down = vec2(0.0, TEXTURE_PIXEL_SIZE.y * 3.0);
  vec2 g = vec2(texel.b - 128.0 / 255.0,
                textureLod(TEXTURE, uv + down, 0.0).r - textureLod(TEXTURE, uv - down, 0.0).r);
  return g / max(length(g), 1e-4 * (127.0 / 24.0 / 255.0));
}

// How far the side walls extruded down and to the right cover this pixel: x the coverage, y the
// depth (0 at the face, 1 at the far end) of the nearest wall layer, z the largest distance seen.
// Four samples along the extrusion, each widened by half the gap to the next, cover it whole.
// Inside the face (distance `d` beyond one antialiasing width) the face hides the walls and
// nothing is sampled.
vec3 letter_walls(vec2 uv, float d, float reach_pixels, float aa) {
  if (d > aa) return vec3(0.0, 1.0, d);
  const int STEPS = 4;
  const vec2 DIRECTION = vec2(0.42, 1.0);
  float slack = reach_pixels * length(DIRECTION) / float(2 * STEPS);
  float cover = 0.0;
  float depth_at = 1.0;
  float nearest = -24.0;
  for (int k = 1; k <= STEPS; ++k) {
    float t = float(k) / float(STEPS);
    float d = letter_distance(uv - DIRECTION * (reach_pixels * t) * TEXTURE_PIXEL_SIZE) + slack;
    nearest = max(nearest, d);
    float c = letter_cover(d, aa);
    if (c > 0.5 && cover <= 0.5) depth_at = t;
    cover = max(cover, c);
  }
  return vec3(cover, depth_at, nearest);
}

// The glint band across pixels whose global x + slant * y equals `glint_x`.
float letter_glint(float slant, float glint_x, float half_width) {
  float g = (CANVAS_POSITION.x + slant * CANVAS_POSITION.y - glint_x) / half_width;
  return exp(-g * g);
}

// Straight-alpha "over" of `top` on `under`.
vec4 letter_over(vec4 under, vec4 top) {
  float a = top.a + under.a * (1.0 - top.a);
  vec3 rgb = a > 0.0 ? (top.rgb * top.a + under.rgb * under.a * (1.0 - top.a)) / a : vec3(0.0);
  return vec4(rgb, a);
}
