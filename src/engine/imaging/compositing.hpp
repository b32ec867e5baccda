#pragma once
// Layering of CPU images: soft shadows cast by a shape and "over" compositing.

#include "engine/core/math.hpp"
#include "engine/render/image.hpp"

namespace engine {

// A shadow of `shape` (Rgba8 or L8; its alpha, or its grey for L8, is the coverage): filled with
// `color` at `color.a`, moved by (dx, dy) pixels and blurred by `sigma` pixels. Same size as
// the shape, Rgba8.
Image soft_shadow(const Image& shape, Color color, int dx, int dy, float sigma);

// Draws `src` over `dst` (both Rgba8, straight alpha) with its top-left corner at (x, y),
// at `opacity`. Parts outside `dst` are skipped; other formats leave `dst` unchanged.
void composite_over(Image& dst, const Image& src, int x = 0, int y = 0, float opacity = 1.0f);

}  // namespace engine
