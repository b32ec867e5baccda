#pragma once
// Seeded noise for textures: fractal simplex noise and integer hashes. Every generator is
// built from a fixed seed, so a picture is the same on every run.

#include <cstdint>
#include <vector>

#include "engine/imaging/simplex_noise.hpp"

namespace assetgen::paint {

class Noise {
 public:
  explicit Noise(std::uint32_t seed) : simplex_(seed) {}
  // Simplex noise, about -1..1.
  float operator()(float x, float y) const { return simplex_.sample(x, y); }
  // Fractal sum of `octaves`, each twice the frequency and half the weight; about -1..1.
  float fbm(float x, float y, int octaves) const;

 private:
  engine::SimplexNoise simplex_;
};

// Low-frequency fractal noise over a picture, evaluated on a coarse grid and read back with
// bilinear interpolation: smooth noise needs no more, and large pictures take it at every pixel.
class NoiseGrid {
 public:
  NoiseGrid(std::uint32_t seed, float frequency_x, float frequency_y, int octaves, int width, int height, int step);
  float at(float x, float y) const;

 private:
  int columns_, rows_, step_;
  std::vector<float> values_;
};

// A well-mixed 32-bit hash of integers and a seed, and its value 0..1.
std::uint32_t hash(std::int32_t x, std::int32_t y, std::uint32_t seed);
float hash01(std::int32_t x, std::int32_t y, std::uint32_t seed);

// A small deterministic random sequence (for placing things), independent of the platform.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {
    if (state_ == 0) state_ = 1;
  }
  float uniform();                      // 0..1
  float uniform(float lo, float hi) { return lo + (hi - lo) * uniform(); }
  int below(int n) { return static_cast<int>(uniform() * n) % n; }

 private:
  std::uint32_t state_;
};

}  // namespace assetgen::paint
