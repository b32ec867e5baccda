/*
 * Keeps a running pen position, and the x > 0 test lets a cell wider than the limit take a shelf
 * alone without leaving an empty one before it.
 */
#include "lettering/atlas_layout.hpp"

namespace assetgen {

std::vector<CellRect> pack_shelves(const std::vector<int>& widths, int cell_height, int row_limit) {
  std::vector<CellRect> cells;
  int x = 0, y = 0;
  for (int width : widths) {
    if (x > 0 && x + width > row_limit) {
      x = 0;
      y += cell_height;
    }
    cells.push_back({x, y, width, cell_height});
    x += width;
  }
  return cells;
}

}  // namespace assetgen
