#pragma once
// Worker-side image work for the loader: PNG decoding row by row, so a shutdown can stop it
// between rows, with the size checked from the header before any pixel is allocated; and the
// mip chain of an RGBA8 image by 2 x 2 box filtering.

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/image.hpp"

namespace engine {

struct DecodeLimits {
  int max_side = 4096;  // wider or taller images are refused
  const std::atomic<bool>* cancel = nullptr;  // set: give up at the next row
};

struct DecodedImage {
  std::optional<Image> image;  // RGBA8, rows top to bottom
  std::string error;
};

DecodedImage decode_png_rows(std::span<const std::uint8_t> bytes, const DecodeLimits& limits);

// Levels from half the size of `base` down to 1 x 1 (empty when cancelled or for a 1 x 1 image).
std::vector<Image> make_mip_chain(const Image& base, const std::atomic<bool>* cancel = nullptr);

}  // namespace engine
