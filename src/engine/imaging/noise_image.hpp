#pragma once
// Greyscale fractal simplex-noise images, optionally seamless so a repeat sampler shows no seam.

#include <cstdint>

#include "engine/render/image.hpp"

namespace engine {

struct NoiseImageSettings {
  int width = 256;
  int height = 256;
  std::uint32_t seed = 0;
  float frequency = 0.01f;  // noise cycles per pixel of the first octave
  int octaves = 1;          // 1..8
  float lacunarity = 2.0f;  // frequency factor from one octave to the next
  float gain = 0.5f;        // weight factor from one octave to the next
  bool seamless = false;    // wraps at the left/right and top/bottom edges
};

// An L8 image: the octaves' weighted mean (about -1..1) mapped to 0..255 around a grey of 128.
// Seamless images walk each axis once round a circle of a four-dimensional noise, so every
// pixel has the same kind of neighbour across the edges as inside. Empty when the size is not
// positive or above 8192 on a side, or a factor is not finite or beyond 4 (frequency and
// lacunarity, in magnitude).
Image make_noise_image(const NoiseImageSettings& settings);

}  // namespace engine
