#pragma once
// High-quality resampling of CPU images with a Lanczos-3 filter.

#include "engine/render/image.hpp"

namespace engine {

// Largest side, in pixels, that a resize produces.
inline constexpr int kMaxResizeSide = 16384;

// Resamples to width × height. Downscales widen the filter by the scale, so detail finer than
// a target pixel averages out instead of aliasing. Colour is filtered premultiplied and the
// filter's overshoot is clamped. Empty for an empty or malformed image or a size out of range.
Image resize_lanczos(const Image& image, int width, int height);

}  // namespace engine
