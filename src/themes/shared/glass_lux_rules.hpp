#pragma once
// The figures the glass and lux layers share: the key of a cached lux material, the Glitch tube
// seed of a variant, and the impact powers of a placement by the lines it cleared.

namespace themes {

// One instanced mesh draws every fragment of a pool: four quarters for each of the 64 cells.
inline constexpr int GLASS_FRAGMENT_LIMIT = 256;

// The cache key of a lux material. The variant separates materials only for Glitch tubes (a
// kind-3 tile material); every other kind shares one material across variants.
constexpr int lux_material_key(int kind, bool floor_mode, bool fragments, int variant,
                               bool dimple) {
  int key = kind;
  if (floor_mode) key += 10;
  if (fragments) key += 20;
  if (kind == 3 && !floor_mode && !fragments) key += 100 * (variant + 1);
  if (!dimple) key += 1000;
  return key;
}

constexpr float lux_tube_seed(int variant) {
  return float(variant) * 17.713f + 3.17f;
}

// Impact power of the glass materials: 0.55 for a plain placement, rising with the lines.
float glass_impulse_power(int lines);
// Impact power of the lux materials: 0.65 for a plain placement, rising with the lines to 2.
float lux_impulse_power(int lines);

}  // namespace themes
