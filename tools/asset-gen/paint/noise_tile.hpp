#pragma once
// A seamless square of fractal noise read with wrap-around: fine textures (fabric weave, paper
// tooth) take it at every pixel, one table read instead of several noise evaluations, and at
// their grain a repeat every few hundred pixels is not seen.

#include <cstdint>
#include <vector>

namespace assetgen::paint {

class NoiseTile {
 public:
  // `frequency` in cycles per pixel of the tile; values about -1..1.
  NoiseTile(std::uint32_t seed, float frequency, int octaves, int size = 256);
  float at(float x, float y) const;  // bilinear, wrapping

 private:
  int size_;
  std::vector<float> values_;
};

}  // namespace assetgen::paint
