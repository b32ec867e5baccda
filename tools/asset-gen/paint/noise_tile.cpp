/*
 * Fills a square table once from the engine's seamless noise image and reads it back with bilinear
 * interpolation, so the pattern repeats every size_ pixels both ways.
 */
#include "paint/noise_tile.hpp"

#include <cmath>

#include "engine/imaging/noise_image.hpp"

namespace assetgen::paint {

NoiseTile::NoiseTile(std::uint32_t seed, float frequency, int octaves, int size) : size_(size) {
  engine::NoiseImageSettings settings;
  settings.width = settings.height = size;
  settings.seed = seed;
  settings.frequency = frequency;
  settings.octaves = octaves;
  settings.seamless = true;
  const engine::Image image = engine::make_noise_image(settings);
  values_.resize(static_cast<std::size_t>(size) * size);
  // Byte 128 becomes 0 and 255 becomes 1; byte 0 falls slightly below -1.
  for (std::size_t i = 0; i < values_.size(); ++i) values_[i] = (image.pixels[i] - 128.0f) / 127.0f;
}

float NoiseTile::at(float x, float y) const {
  // floor also wraps negative input: -3 in a tile of 256 reads at 253.
  const float fx = x - std::floor(x / size_) * size_, fy = y - std::floor(y / size_) * size_;
  // A tiny negative x can round up to size_ itself, which the modulo turns back to 0.
  const int x0 = static_cast<int>(fx) % size_, y0 = static_cast<int>(fy) % size_;
  const int x1 = (x0 + 1) % size_, y1 = (y0 + 1) % size_;
  const float tx = fx - std::floor(fx), ty = fy - std::floor(fy);
  auto v = [&](int xi, int yi) { return values_[static_cast<std::size_t>(yi) * size_ + xi]; };
  const float top = v(x0, y0) + (v(x1, y0) - v(x0, y0)) * tx;
  const float bottom = v(x0, y1) + (v(x1, y1) - v(x0, y1)) * tx;
  return top + (bottom - top) * ty;
}

}  // namespace assetgen::paint
