#pragma once
// Lays screenshots out on one sheet: equal tiles row by row, each scaled to the same width with
// its own proportions, a gap around every tile, a row short of tiles centred, the grid centred
// on the sheet. For the goldens that show several looks side by side.

#include <optional>
#include <span>
#include <string>

#include "engine/render/image.hpp"

namespace contact_sheet {

struct SheetLayout {
  int width = 720;
  int height = 1280;
  int columns = 3;
  int gap = 8;
};

// Where tile `index` of `count` tiles of size tile_w x tile_h lands, in sheet pixels.
struct Cell {
  int x = 0, y = 0, width = 0, height = 0;
};
// Nullopt when the tiles cannot fit the sheet (no tile, no column, or too many rows).
std::optional<Cell> cell_for(const SheetLayout& layout, int count, int index, int tile_w,
                             int tile_h);

// The sheet over an opaque neutral ground; every tile is resized to its cell. Nullopt (with the
// reason in `error`) when the tiles differ in size, an image is empty or they do not fit.
std::optional<engine::Image> compose(const SheetLayout& layout, std::span<const engine::Image> tiles,
                                     std::string& error);

}  // namespace contact_sheet
