#pragma once
// Bitmap type stays crisp only at whole multiples of its design grid. The one rule for the size
// that fits a text into a width on that grid, shared by every label that draws pixel type.

#include <algorithm>
#include <cmath>

namespace engine {

// maximum · width / advance (an advance below 1 counts as 1), at most `maximum`, floored to a
// multiple of `grid` and never below one step of it; `advance` is the text's width at `maximum`.
inline float fit_to_pixel_grid(float advance, float width, float maximum, float grid = 8.0f) {
  const float fitted = std::min(maximum, maximum * width / std::max(1.0f, advance));
  return std::max(grid, std::floor(fitted / grid) * grid);
}

}  // namespace engine
