#pragma once
// Float working copies of images for filters. Colour is premultiplied by alpha so that
// transparent pixels, whatever colour they store, never bleed dark fringes into a filter.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/image.hpp"

namespace engine::imaging_detail {

// 0..1 (clamped, NaN as 0) to the nearest byte; inline, since filters call it per channel.
inline std::uint8_t unit_to_byte(float value) {
  // Operand order makes NaN fall out as 0 and lets this compile to min/max instructions.
  const float clamped = std::max(0.0f, std::min(value, 1.0f));
  return static_cast<std::uint8_t>(clamped * 255.0f + 0.5f);
}

// True when the pixel buffer holds exactly width × height pixels; filters refuse anything else
// rather than read past the buffer.
bool is_well_formed(const Image& image);

// Values 0..1, `channels()` floats a pixel; Rgba8 colour premultiplied.
std::vector<float> to_premultiplied(const Image& image);
// Rounds, clamps and un-premultiplies back into an image of the given size and format.
Image from_premultiplied(const std::vector<float>& values, int width, int height,
                         ImageFormat format);

}  // namespace engine::imaging_detail
