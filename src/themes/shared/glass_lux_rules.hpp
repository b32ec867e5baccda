#pragma once
// The figures the glass and lux layers share: the key of a cached lux material, the Glitch tube
// seed of a variant and its flicker in a frame, and the impact powers of a placement by the
// lines it cleared.

#include <optional>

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

// A Glitch tube's brightness in a frame (0.88 or 1), where this can tell it for sure: the lux
// shader draws the frame's flicker fract(sin(floor(clock * 9 * motion) + seed) * 43758.5453)
// at every pixel, bright from 0.18 and wobbling from 0.93. Sure when that value lies clear of
// both and of the wrap at 0 by more than the rasteriser's sine may part from this one's, for
// an argument small enough that they stay that close; nullopt in the wobble's frames, near
// an edge and past that argument.
std::optional<float> steady_tube_live(float clock, float motion, float seed);

// Impact power of the glass materials: 0.55 for a plain placement, rising with the lines.
float glass_impulse_power(int lines);
// Impact power of the lux materials: 0.65 for a plain placement, rising with the lines to 2.
float lux_impulse_power(int lines);

}  // namespace themes
