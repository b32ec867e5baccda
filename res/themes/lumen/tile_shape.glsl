// Shared by the Lumen tile shaders: the block's rounded face on a 72-unit tile, its bevel light
// from the top left, and the weather's wet sheen and rain hits (nothing while dry and still).

// Signed distance (in face units of the -1..1 square) to a rounded square of half edge `h`.
float lumen_box(vec2 p, float h, float r) {
  vec2 q = abs(p) - vec2(h - r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

float lumen_hash(vec2 p) {
  return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}

// Rings of rain drops landing on a surface, in layout units; 0 while rain or amount is 0.
float lumen_rain_hits(vec2 world, float clock, float amount) {
  if (amount <= 0.001) return 0.0;
  vec2 cell = floor(world / 23.0);
  float seed = lumen_hash(cell);
  float t = fract(clock * (0.9 + 0.6 * seed) + seed * 7.0);
  vec2 centre = (cell + 0.2 + 0.6 * vec2(seed, fract(seed * 13.7))) * 23.0;
  float d = length(world - centre);
  float radius = t * 10.0;
  float ring = exp(-pow((d - radius) / 1.3, 2.0)) * (1.0 - t);
  return ring * step(1.0 - amount, fract(seed * 31.3));
}
