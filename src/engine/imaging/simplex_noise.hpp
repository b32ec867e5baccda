#pragma once
// Seeded simplex noise in two and four dimensions, values about -1..1. The four-dimensional
// form lets an image wrap in both directions: each image axis walks a circle of its own.

#include <array>
#include <cstdint>

namespace engine {

class SimplexNoise {
 public:
  explicit SimplexNoise(std::uint32_t seed);

  float sample(float x, float y) const;
  float sample(float x, float y, float z, float w) const;

 private:
  // Lattice hash: a shuffled 0..255, stored twice so sums of two entries need no wrap.
  std::array<std::uint8_t, 512> permutation_{};
};

}  // namespace engine
