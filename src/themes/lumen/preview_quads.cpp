/*
 * Marks the listed cells in a flat grid, finds the full rows and columns, then emits quads for the
 * full lines and for the cells. The cell quads look up the line lists, so those must be filled
 * first.
 */
#include "themes/lumen/preview_quads.hpp"

#include <algorithm>

namespace themes::lumen {

PreviewLayout preview_layout(const std::vector<int>& indices, float cell_size, float step,
                             int grid) {
  PreviewLayout out;
  if (grid <= 0) return out;
  const int cells = grid * grid;
  // Repeated indices collapse here and cannot fill a line twice; the cell loop still adds one quad
  // per repeat.
  std::vector<bool> listed(std::size_t(cells), false);
  for (int index : indices) {
    if (index >= 0 && index < cells) listed[std::size_t(index)] = true;
  }
  for (int line = 0; line < grid; ++line) {
    int in_row = 0;
    int in_column = 0;
    for (int k = 0; k < grid; ++k) {
      in_row += listed[std::size_t(line * grid + k)] ? 1 : 0;
      in_column += listed[std::size_t(k * grid + line)] ? 1 : 0;
    }
    if (in_row == grid) out.rows.push_back(line);
    if (in_column == grid) out.columns.push_back(line);
  }
  // Eight cells of 72 at step 74 give 7 * 74 + 72 = 590, so long_side is 608 and short_side 90.
  const float extent = float(grid - 1) * step + cell_size;
  const float long_side = extent + 2.0f * PREVIEW_HALO;
  const float short_side = cell_size + 2.0f * PREVIEW_HALO;
  for (int r : out.rows) {
    out.quads.push_back({{{-PREVIEW_HALO, float(r) * step - PREVIEW_HALO}, {long_side, short_side}},
                         {0.0f, 0.0f, 1.0f, 1.0f}});
  }
  for (int c : out.columns) {
    out.quads.push_back({{{float(c) * step - PREVIEW_HALO, -PREVIEW_HALO}, {short_side, long_side}},
                         {1.0f, 0.0f, 1.0f, 1.0f}});
  }
  const auto marked = [](const std::vector<int>& lines, int line) {
    return std::binary_search(lines.begin(), lines.end(), line);
  };
  for (int index : indices) {
    if (index < 0 || index >= cells) continue;
    const int x = index % grid;
    const int y = index / grid;
    // The sum separates all four cases and stays below a line's 1: index 19 on a grid of 8 is x 3,
    // y 2, and gets 0.25 if only row 2 is full, 0.75 if column 3 is too.
    const float axes = (marked(out.rows, y) ? 0.25f : 0.0f) + (marked(out.columns, x) ? 0.5f : 0.0f);
    out.quads.push_back(
        {{{float(x) * step - PREVIEW_HALO, float(y) * step - PREVIEW_HALO}, {short_side, short_side}},
         {float(x) / float(grid), float(y) / float(grid), axes, 1.0f}});
  }
  return out;
}

}  // namespace themes::lumen
