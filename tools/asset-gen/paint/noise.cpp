/*
 * Sums octaves of simplex noise, stores such sums on a coarse grid for interpolated reading, and
 * derives repeatable numbers from integers. A NoiseGrid is filled in its constructor and only read
 * afterwards, while each draw from Random changes its state, so the order of draws matters.
 */
#include "paint/noise.hpp"

#include <algorithm>

namespace assetgen::paint {

float Noise::fbm(float x, float y, int octaves) const {
  float sum = 0.0f, weight = 1.0f, total = 0.0f, frequency = 1.0f;
  for (int i = 0; i < octaves; ++i) {
    // The shift per octave keeps the octaves from lining up at the origin.
    sum += weight * simplex_.sample(x * frequency + i * 17.13f, y * frequency - i * 9.71f);
    total += weight;
    weight *= 0.5f;
    frequency *= 2.0f;
  }
  // Needs at least one octave, or total is zero.
  return sum / total;
}

// Width 100 with step 8 gives 14 columns, the last at 104, so pixel 99 still has a node to its
// right.
NoiseGrid::NoiseGrid(std::uint32_t seed, float fx, float fy, int octaves, int width, int height, int step)
    : columns_(width / step + 2), rows_(height / step + 2), step_(step) {
  const Noise noise(seed);
  values_.resize(static_cast<std::size_t>(columns_) * rows_);
  for (int j = 0; j < rows_; ++j)
    for (int i = 0; i < columns_; ++i)
      values_[static_cast<std::size_t>(j) * columns_ + i] = noise.fbm(i * step * fx, j * step * fy, octaves);
}

float NoiseGrid::at(float x, float y) const {
  // Stops just short of the last node so that i + 1 and j + 1 stay in the table.
  const float gx = std::clamp(x / step_, 0.0f, columns_ - 1.001f), gy = std::clamp(y / step_, 0.0f, rows_ - 1.001f);
  const int i = static_cast<int>(gx), j = static_cast<int>(gy);
  const float tx = gx - i, ty = gy - j;
  auto v = [&](int a, int b) { return values_[static_cast<std::size_t>(b) * columns_ + a]; };
  const float top = v(i, j) + (v(i + 1, j) - v(i, j)) * tx;
  const float bottom = v(i, j + 1) + (v(i + 1, j + 1) - v(i, j + 1)) * tx;
  return top + (bottom - top) * ty;
}

std::uint32_t hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  std::uint32_t h = seed ^ 0x9E3779B9u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
  h *= 0x27D4EB2Fu;
  h ^= h >> 15;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  return h;
}

float hash01(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  // 24 bits fit a float exactly, so the result stays below 1.
  return (hash(x, y, seed) >> 8) / 16777216.0f;
}

float Random::uniform() {
  // xorshift32
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return (state_ >> 8) / 16777216.0f;
}

}  // namespace assetgen::paint
