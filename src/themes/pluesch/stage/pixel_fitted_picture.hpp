#pragma once
// A picture drawn smaller than its art onto a screen that stands still, made once on the CPU at
// the screen's pixels: each texel is what a linear read of the art gives at that pixel's
// centre, and transparent where the picture does not reach the centre. Drawn on those whole
// pixels texel for pixel, it shows what the art shows there for a fraction of the texture
// reads (the rasteriser's linear read of art at about two texels a pixel touches four texels
// spread over twice the rows).

#include "engine/core/math.hpp"
#include "engine/render/image.hpp"

namespace themes::plush {

// The whole pixels `on_screen` (a rectangle in screen pixels) touches.
engine::Rect2 whole_pixels_round(engine::Rect2 on_screen);

// `art` (8-bit RGBA) drawn stretched over `on_screen`, as the pixels of whole_pixels_round.
engine::Image fit_to_pixels(const engine::Image& art, engine::Rect2 on_screen);

// The same with its colour premultiplied by its alpha (rounded), for a texture that says so:
// drawn untinted, the renderer copies it to the screen as it shows a cached item's picture.
engine::Image fit_to_pixels_premultiplied(const engine::Image& art, engine::Rect2 on_screen);

}  // namespace themes::plush
