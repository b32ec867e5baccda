#pragma once
// Gaussian blur of a CPU image, for soft shadows and glows.

#include "engine/render/image.hpp"

namespace engine {

// Blurs with a gaussian of standard deviation `sigma` pixels (taps out to 3 sigma). The image
// keeps its size; outside it counts as transparent, so only what spreads past the border is
// lost. Colour is filtered premultiplied. A sigma of 0 or less (or not a number) returns a copy.
Image gaussian_blur(const Image& image, float sigma);

}  // namespace engine
