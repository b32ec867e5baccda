/*
 * Places equal tiles on one RGBA sheet with whole-pixel arithmetic. The composing step first
 * refuses tiles that are empty, not RGBA or of unequal size, then paints the ground and handles
 * the tiles in order. For each one it asks for a cell, resizes the picture to exactly that cell
 * and copies it row by row. The copy does no clipping of its own and relies on the cell
 * calculation refusing a grid that is too tall.
 */
#include "contact_sheet.hpp"

#include <algorithm>

#include "engine/imaging/lanczos_resize.hpp"

namespace contact_sheet {
namespace {

// A quiet grey that none of the looks' boards uses, so every tile's edge reads.
constexpr std::uint8_t kGround[4] = {0x2B, 0x2D, 0x33, 0xFF};

}  // namespace

std::optional<Cell> cell_for(const SheetLayout& layout, int count, int index, int tile_w,
                             int tile_h) {
  if (count <= 0 || index < 0 || index >= count || layout.columns <= 0 || tile_w <= 0 ||
      tile_h <= 0)
    return std::nullopt;
  // Fewer tiles than columns widen the cells: two tiles on the default sheet get (720 - 24) / 2 =
  // 348 pixels each, not the 229 of three columns.
  const int columns = std::min(layout.columns, count);
  const int rows = (count + columns - 1) / columns;
  const int width = (layout.width - (columns + 1) * layout.gap) / columns;
  if (width <= 0) return std::nullopt;
  // The product is widened before the division, which rounds down; a very flat tile can reach
  // height 0 and is refused below.
  const int height = int((long long)(width)*tile_h / tile_w);
  const int grid_h = rows * height + (rows + 1) * layout.gap;
  if (height <= 0 || grid_h > layout.height) return std::nullopt;
  const int row = index / columns;
  const int in_row = std::min(columns, count - row * columns);
  const int row_w = in_row * width + (in_row + 1) * layout.gap;
  Cell cell;
  cell.width = width;
  cell.height = height;
  // With the defaults and four 720x1280 tiles, cells are 229x407. Index 3 is alone in row 1, so
  // row_w is 245, x is 237 + 8 = 245 and y is 221 + 8 + 415 = 644.
  cell.x = (layout.width - row_w) / 2 + layout.gap + (index % columns) * (width + layout.gap);
  cell.y = (layout.height - grid_h) / 2 + layout.gap + row * (height + layout.gap);
  return cell;
}

std::optional<engine::Image> compose(const SheetLayout& layout, std::span<const engine::Image> tiles,
                                     std::string& error) {
  if (tiles.empty()) {
    error = "no tiles";
    return std::nullopt;
  }
  for (const engine::Image& tile : tiles)
    if (tile.empty() || tile.format != engine::ImageFormat::Rgba8 ||
        tile.width != tiles[0].width || tile.height != tiles[0].height) {
      error = "the tiles must be RGBA pictures of one size";
      return std::nullopt;
    }
  engine::Image sheet = engine::Image::filled(layout.width, layout.height, 0);
  for (std::size_t p = 0; p < sheet.pixels.size(); p += 4)
    std::copy(std::begin(kGround), std::end(kGround), sheet.pixels.begin() + std::ptrdiff_t(p));
  const int count = int(tiles.size());
  for (int i = 0; i < count; ++i) {
    // All tiles share one size, so a misfit already shows at the first tile.
    const std::optional<Cell> cell = cell_for(layout, count, i, tiles[0].width, tiles[0].height);
    if (!cell) {
      error = "the tiles do not fit the sheet";
      return std::nullopt;
    }
    const engine::Image small = engine::resize_lanczos(tiles[std::size_t(i)], cell->width, cell->height);
    if (small.empty()) {
      error = "a tile could not be resized";
      return std::nullopt;
    }
    for (int y = 0; y < cell->height; ++y) {
      const auto from = small.pixels.begin() + std::ptrdiff_t(y) * cell->width * 4;
      const auto to = sheet.pixels.begin() +
                      (std::ptrdiff_t(cell->y + y) * layout.width + cell->x) * 4;
      std::copy(from, from + std::ptrdiff_t(cell->width) * 4, to);
    }
  }
  return sheet;
}

}  // namespace contact_sheet
