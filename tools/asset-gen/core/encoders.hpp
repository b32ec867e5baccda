#pragma once
// Image files with fixed encoder settings and nothing that changes from run to run (no time
// stamps, no text chunks, single-threaded encoders), so reruns give the same bytes.

#include <cstdint>
#include <vector>

#include "engine/render/image.hpp"

namespace assetgen {

struct PngOptions {
  // Colour type 2 (opaque RGB) instead of 6 (RGBA); alpha is dropped.
  bool rgb = false;
  // A pHYs chunk right after the header (2835 pixels per metre, i.e. 72 dpi).
  bool physical_size = false;
};

// 8-bit PNG, not interlaced. Empty on failure.
std::vector<std::uint8_t> encode_png_file(const engine::Image& image, const PngOptions& options = {});
// Lossless WebP. Empty on failure.
std::vector<std::uint8_t> encode_webp_lossless(const engine::Image& image);

}  // namespace assetgen
