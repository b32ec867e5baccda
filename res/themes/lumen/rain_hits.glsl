// The rain's landing grid, shared by the wet surfaces and the falling drops: every 24-unit cell
// (in stage units) has one drop that lands at its own point and opens a ring there, at a rate
// of its own. The falling rain places its drops on the CPU by the same numbers
// (weather_rules.cpp: rain_cell_seed, rain_ring_phase), so each drop lands where a ring opens.
const float RAIN_GRID = 24.0;

// Four independent values in 0..1 for a grid cell, from an integer hash.
vec4 rain_cell_seed(vec2 cell) {
  uint h = uint(int(cell.x)) * 73856093u ^ uint(int(cell.y)) * 19349663u;
  vec4 out_seed;
  for (int i = 0; i < 4; ++i) {
    h ^= h >> 13;
    h *= 1274126177u;
    h ^= h >> 16;
    out_seed[i] = float(h & 16777215u) / 16777216.0;
  }
  return out_seed;
}

// Where in its cycle the cell's ring is (0 the moment its drop lands) and how many cycles a
// second it runs.
float rain_ring_rate(vec4 seed) { return 0.9 + 0.6 * seed.x; }
float rain_ring_phase(vec4 seed, float clock) { return fract(clock * rain_ring_rate(seed) + seed.y); }
vec2 rain_landing_point(vec2 cell, vec4 seed) { return (cell + 0.2 + 0.6 * seed.zw) * RAIN_GRID; }
// Whether the cell rains at all at this amount: more cells join as the rain grows.
bool rain_cell_active(vec4 seed, float amount) {
  return amount > 0.0 && fract(seed.x * 7.31 + seed.y * 3.17) >= 1.0 - amount;
}

// Rings of rain drops landing on a surface, in stage units; 0 while the amount is 0.
float lumen_rain_hits(vec2 world, float clock, float amount) {
  if (amount <= 0.001) return 0.0;
  vec2 cell = floor(world / RAIN_GRID);
  vec4 seed = rain_cell_seed(cell);
  if (!rain_cell_active(seed, amount)) return 0.0;
  float t = rain_ring_phase(seed, clock);
  float d = length(world - rain_landing_point(cell, seed));
  float ring = (d - t * 10.0) / 1.3;
  return exp(-ring * ring) * (1.0 - t);
}
