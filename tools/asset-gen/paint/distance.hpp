#pragma once
// Euclidean distance fields of coverage masks (exact squared distance transform, two passes of
// the lower-envelope method), for bevels, outlines and signed distance atlases.

#include <vector>

#include "engine/render/image.hpp"

namespace assetgen::paint {

// A field of floats, one per pixel, rows top to bottom.
struct Field {
  int width = 0;
  int height = 0;
  std::vector<float> values;
  float at(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
  float& at(int x, int y) { return values[static_cast<std::size_t>(y) * width + x]; }
};

// Coverage 0..1 of an L8 image's grey or an Rgba8 image's alpha.
Field coverage_of(const engine::Image& image);

// Signed distance to the edge of `coverage` (edge at 0.5), in pixels: positive inside. Pixels
// near the edge are corrected by their coverage, so anti-aliased masks give smooth fields.
Field signed_distance(const Field& coverage);

}  // namespace assetgen::paint
