#pragma once
// Cutting rectangles out of CPU images, such as one cell of an atlas.

#include <cstdint>
#include <optional>

#include "engine/render/image.hpp"

namespace engine {

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
};

// `rect` limited to the image's bounds; zero width or height when they do not overlap.
PixelRect clamp_to_image(const Image& image, PixelRect rect);

// The pixels of `rect` after clamping, in the image's format; empty when nothing is left.
Image cut_region(const Image& image, PixelRect rect);

// Cell `index` of a width × height atlas split into columns × rows equal cells, numbered
// along rows (column = index mod columns). A cell is width / columns by height / rows pixels,
// so leftover pixels at the right and bottom belong to no cell. Zero size for a bad index or
// grid.
PixelRect grid_cell_rect(int width, int height, int columns, int rows, int index);

// The smallest rectangle of `rect` (clamped to the image) holding every pixel of an RGBA image
// with a non-zero byte in one of `channels` (bit 0 red, 1 green, 2 blue, 3 alpha); none when no
// pixel has one, or for an image of another format.
std::optional<PixelRect> ink_bounds(const Image& image, PixelRect rect, std::uint8_t channels);

}  // namespace engine
