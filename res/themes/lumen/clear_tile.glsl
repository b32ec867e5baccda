// A cleared Lumen cell's flash tile. The tile is 1 / 0.74 of a cell wide (72 / 0.74 units, which
// the shader measures its square by: a colour rectangle has no UV of its own); the cell's face
// fills its middle. The vertex colour is data: red is the cell's own red (at most 0.28, which every
// Lumen colour sends), green how far the flash has lit, alpha the tile's fading opacity.
// Unlit (green 0) the tile stands in for the cleared block: a dark rounded slab with a faint rim,
// a touch warmer the more red the block had. Lit, the slab fills with warm lamp light from the
// middle out and throws a soft halo past its edges.
const float FACE = 0.74;
const float TILE_SIDE = 72.0 / 0.74;
const float CORNER = 0.085;

float slab_distance(vec2 p, float half_side, float corner) {
  vec2 q = abs(p) - vec2(half_side - corner);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - corner;
}

void fragment() {
  float warmth = clamp(VERTEX_COLOR.r / 0.28, 0.0, 1.0);
  float flash = clamp(VERTEX_COLOR.g, 0.0, 1.0);
  vec2 p = LOCAL_POSITION / TILE_SIDE - 0.5;
  float d = slab_distance(p, FACE * 0.5, CORNER * FACE);
  float aa = max(fwidth(d), 0.002);
  float face = 1.0 - smoothstep(-aa, aa, d);

  vec3 slab = mix(vec3(0.085, 0.082, 0.080), vec3(0.150, 0.128, 0.100), warmth);
  float rim = smoothstep(-0.05, -0.004, d) * face;
  slab += vec3(0.07, 0.065, 0.055) * rim;

  vec3 lamp = mix(vec3(0.95, 0.93, 0.90), vec3(1.0, 0.92, 0.76), warmth);
  float core = 1.0 - smoothstep(0.0, 0.44, length(p));
  vec3 lit = mix(lamp * 0.82, vec3(1.0, 0.985, 0.95), core * 0.7);
  vec3 colour = mix(slab, lit, flash);

  // The halo past the face: strongest at its edge, gone at the tile's.
  float outside = max(d, 0.0);
  float halo = flash * 0.55 * exp(-outside * 26.0) * (1.0 - smoothstep(0.08, 0.13, outside));
  float alpha = max(face, halo);
  COLOR = vec4(mix(lamp, colour, face), alpha * VERTEX_COLOR.a);
}
