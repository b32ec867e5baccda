/*
 * Arithmetic on pixel rectangles, and the copying and scanning of image pixels inside them. A
 * rectangle passed in may lie partly or wholly outside the image, so the copy and the ink search
 * first send it through clamp_to_image, and their loops then index the buffer without further
 * bounds checks. The grid helper works on sizes alone; its result can be handed to cut_region to
 * lift out one atlas cell. No state is kept and the source image is only read.
 */
#include "engine/imaging/image_region.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/imaging/premultiplied.hpp"

namespace engine {

PixelRect clamp_to_image(const Image& image, PixelRect rect) {
  // 64-bit edges: a far-off rect must not overflow on its way to being clamped.
  const long long left = std::max<long long>(rect.x, 0);
  const long long top = std::max<long long>(rect.y, 0);
  // A negative width counts as zero, which leaves the overlap empty. On an image 10 wide, x = -5
  // with width 20 gives left 0 and right min(15, 10) = 10.
  const long long right =
      std::min<long long>(static_cast<long long>(rect.x) + std::max(rect.width, 0), image.width);
  const long long bottom =
      std::min<long long>(static_cast<long long>(rect.y) + std::max(rect.height, 0), image.height);
  // An empty overlap loses its position too: all four fields come back zero.
  if (right <= left || bottom <= top) return PixelRect{};
  return PixelRect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                   static_cast<int>(bottom - top)};
}

Image cut_region(const Image& image, PixelRect rect) {
  if (!imaging_detail::is_well_formed(image)) return Image{};
  const PixelRect area = clamp_to_image(image, rect);
  Image cut;
  cut.format = image.format;
  // The early result has no pixels but already carries the source's format.
  if (area.width <= 0 || area.height <= 0) return cut;
  cut.width = area.width;
  cut.height = area.height;
  const std::size_t channels = static_cast<std::size_t>(image.channels());
  const std::size_t row_bytes = static_cast<std::size_t>(area.width) * channels;
  cut.pixels.resize(row_bytes * area.height);
  for (int y = 0; y < area.height; ++y) {
    // Rows are packed in the cut but image.width pixels apart in the source, so each needs its own
    // copy.
    const std::size_t from =
        (static_cast<std::size_t>(area.y + y) * image.width + area.x) * channels;
    std::memcpy(cut.pixels.data() + row_bytes * y, image.pixels.data() + from, row_bytes);
  }
  return cut;
}

PixelRect grid_cell_rect(int width, int height, int columns, int rows, int index) {
  if (width <= 0 || height <= 0 || columns <= 0 || rows <= 0) return PixelRect{};
  // With 4 columns and 2 rows, index 7 lies in row 7 / 4 = 1 and passes, while 8 gives row 2 and
  // is refused.
  if (index < 0 || index / columns >= rows) return PixelRect{};
  const int cell_width = width / columns, cell_height = height / rows;
  return PixelRect{(index % columns) * cell_width, (index / columns) * cell_height, cell_width,
                   cell_height};
}

std::optional<PixelRect> ink_bounds(const Image& image, PixelRect rect, std::uint8_t channels) {
  if (image.format != ImageFormat::Rgba8 ||
      image.pixels.size() < std::size_t(image.width) * std::size_t(image.height) * 4)
    return std::nullopt;
  rect = clamp_to_image(image, rect);
  // The bounds start inside out, so the first inked pixel sets all four, and x1 < x0 after the
  // scan means that none was found.
  int x0 = rect.x + rect.width, y0 = rect.y + rect.height, x1 = rect.x - 1, y1 = rect.y - 1;
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const std::uint8_t* row = image.pixels.data() + std::size_t(y) * std::size_t(image.width) * 4;
    for (int x = rect.x; x < rect.x + rect.width; ++x) {
      const std::uint8_t* p = row + std::size_t(x) * 4;
      const bool inked = ((channels & 1) && p[0]) || ((channels & 2) && p[1]) ||
                         ((channels & 4) && p[2]) || ((channels & 8) && p[3]);
      if (!inked) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < x0) return std::nullopt;
  return PixelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace engine
