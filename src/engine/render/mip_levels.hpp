#pragma once
// A texture's smaller levels made on the CPU. Asking the driver to make them runs its blit on
// the software rasteriser, which compiles that blit's program first: 40-80 ms of the game thread
// in the frame a mipmapped picture first shows (a round's first placement in most looks).

#include <vector>

#include "engine/render/image.hpp"

namespace engine {

// The level after `image` (8-bit formats): half its size, rounded down, never under 1 x 1;
// each texel is what a linear read of `image` at that texel's centre gives, as the driver's own
// blit makes it (the rounded mean of a 2 x 2 block where a side halves evenly).
Image next_mip_level(const Image& image);

// Levels 1 to the 1 x 1 one, in order. (The resource loader's 3D pictures keep their own chain,
// plain 2 x 2 means with the odd edge repeated, which the clay view's pictures were made with.)
std::vector<Image> mip_levels_below(const Image& image);

}  // namespace engine
