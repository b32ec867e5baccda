/*
 * Halves an image step by step on the CPU, blending four source texels into each new one. For each
 * axis, taps() works out once which two source texels a result reads and how they are weighted.
 * next_mip_level() then combines a column tap and a row tap per texel, and mip_levels_below()
 * feeds each result back in until both sides are 1.
 */
#include "engine/render/mip_levels.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace engine {

namespace {

// Where a linear read for texel `i` of a side of `to` texels falls on a side of `from`
// texels: the first of the two texels it blends and the second one's weight.
struct Tap {
  int first = 0, second = 0;
  float weight = 0;
};

// From 5 texels to 2 the scale is 2.5: texel 0 gives u = 0.75, blending texels 0 and 1 with weight
// 0.75, and texel 1 gives u = 3.25, blending 3 and 4 with weight 0.25.
std::vector<Tap> taps(int from, int to) {
  std::vector<Tap> out(static_cast<std::size_t>(to));
  const float scale = float(from) / float(to);
  for (int i = 0; i < to; ++i) {
    const float u = (float(i) + 0.5f) * scale - 0.5f;
    const float base = std::floor(u);
    Tap& t = out[static_cast<std::size_t>(i)];
    t.first = std::clamp(int(base), 0, from - 1);
    // A side of 1 texel gives u = 0, so the second index would be 1, past the end; the clamp
    // brings it back to 0.
    t.second = std::clamp(int(base) + 1, 0, from - 1);
    t.weight = u - base;
  }
  return out;
}

}  // namespace

Image next_mip_level(const Image& image) {
  Image out;
  out.format = image.format;
  out.width = std::max(1, image.width / 2);
  out.height = std::max(1, image.height / 2);
  const int channels = image.channels();
  out.pixels.resize(std::size_t(out.width) * std::size_t(out.height) * std::size_t(channels));
  // The blend below reads one byte per channel, so float images leave before it, with the size set
  // but nothing blended.
  if (image.empty() || image.format == ImageFormat::Rgba32F) return out;
  const std::vector<Tap> across = taps(image.width, out.width);
  const std::vector<Tap> down = taps(image.height, out.height);
  const std::size_t row = std::size_t(image.width) * std::size_t(channels);
  for (int y = 0; y < out.height; ++y) {
    const Tap& ty = down[std::size_t(y)];
    const std::uint8_t* upper = image.pixels.data() + std::size_t(ty.first) * row;
    const std::uint8_t* lower = image.pixels.data() + std::size_t(ty.second) * row;
    std::uint8_t* to = out.pixels.data() + std::size_t(y) * std::size_t(out.width) * std::size_t(channels);
    for (int x = 0; x < out.width; ++x) {
      const Tap& tx = across[std::size_t(x)];
      const std::size_t a = std::size_t(tx.first) * std::size_t(channels);
      const std::size_t b = std::size_t(tx.second) * std::size_t(channels);
      for (int c = 0; c < channels; ++c) {
        const float top = float(upper[a + c]) + (float(upper[b + c]) - float(upper[a + c])) * tx.weight;
        const float bottom = float(lower[a + c]) + (float(lower[b + c]) - float(lower[a + c])) * tx.weight;
        // With both weights 0.5, a block of 10, 20 over 30, 40 gives 15 and 35, then 25.
        const float value = top + (bottom - top) * ty.weight;
        to[std::size_t(x) * std::size_t(channels) + std::size_t(c)] =
            std::uint8_t(std::clamp(std::lround(value), 0L, 255L));
      }
    }
  }
  return out;
}

std::vector<Image> mip_levels_below(const Image& image) {
  std::vector<Image> levels;
  levels.reserve(32);  // enough for any side below 2^32: `last` never moves
  if (image.empty() || image.format == ImageFormat::Rgba32F) return levels;
  const Image* last = &image;
  // A side that reaches 1 stays there while the other shrinks: 5 x 2 gives 2 x 1, then 1 x 1. A 1
  // x 1 image gives no levels.
  while (last->width > 1 || last->height > 1) {
    levels.push_back(next_mip_level(*last));
    last = &levels.back();
  }
  return levels;
}

}  // namespace engine
