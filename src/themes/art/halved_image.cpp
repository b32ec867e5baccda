/*
 * Shrinks an image to half its width and height by averaging each 2 by 2 block, channel by
 * channel.
 */
#include "themes/art/halved_image.hpp"

#include <cstddef>
#include <cstdint>

namespace themes {

// Expects tightly packed rows with one byte per channel. An odd last column or row is dropped, so
// 5 by 3 becomes 2 by 1.
engine::Image halve(const engine::Image& image) {
  engine::Image out;
  out.format = image.format;
  out.width = image.width / 2;
  out.height = image.height / 2;
  const int channels = image.channels();
  out.pixels.resize(std::size_t(out.width) * out.height * channels);
  const std::size_t row = std::size_t(image.width) * channels;
  for (int y = 0; y < out.height; ++y) {
    const std::uint8_t* top = image.pixels.data() + std::size_t(2 * y) * row;
    const std::uint8_t* bottom = top + row;
    std::uint8_t* to = out.pixels.data() + std::size_t(y) * out.width * channels;
    for (int x = 0; x < out.width; ++x) {
      for (int c = 0; c < channels; ++c) {
        const std::size_t left = std::size_t(2 * x) * channels + c;
        const int sum = top[left] + top[left + channels] + bottom[left] + bottom[left + channels];
        // Adding 2 rounds to nearest: a sum of 7 gives 2, and the largest sum, 1020, gives 255.
        to[std::size_t(x) * channels + c] = std::uint8_t((sum + 2) / 4);
      }
    }
  }
  return out;
}

}  // namespace themes
