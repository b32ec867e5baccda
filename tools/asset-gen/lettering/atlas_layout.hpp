#pragma once
// Packing glyph cells into shelves: left to right in the given order, a cell that would reach
// past the row limit starts the next shelf at x = 0.

#include <vector>

namespace assetgen {

struct CellRect {
  int x = 0, y = 0, width = 0, height = 0;
};

std::vector<CellRect> pack_shelves(const std::vector<int>& widths, int cell_height, int row_limit);

}  // namespace assetgen
