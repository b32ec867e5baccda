#include "paint/noise.hpp"

namespace assetgen::paint {

float Noise::fbm(float x, float y, int octaves) const {
  float sum = 0.0f, weight = 1.0f, total = 0.0f, frequency = 1.0f;
  for (int i = 0; i < octaves; ++i) {
    sum += weight * simplex_.sample(x * frequency + i * 17.13f, y * frequency - i * 9.71f);
    total += weight;
    weight *= 0.5f;
    frequency *= 2.0f;
  }
  return sum / total;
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
