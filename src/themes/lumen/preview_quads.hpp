#pragma once
// The Lumen clear preview's halos as data: which rows and columns the highlight list fills
// whole, and the quads over them and their cells, each with the vertex colour its shader reads
// (blue 1 a whole line, red 0 a row and 1 a column; below 1 a cell, red and green its column
// and row over 8, blue which of its lines are complete).

#include <vector>

#include "engine/core/math.hpp"

namespace themes::lumen {

inline constexpr float PREVIEW_HALO = 9.0f;

struct PreviewQuad {
  engine::Rect2 rect;
  engine::Color data;
};

struct PreviewLayout {
  std::vector<int> rows;     // ascending
  std::vector<int> columns;  // ascending
  std::vector<PreviewQuad> quads;
};

// The quads in the board's own units (origin at its top-left corner): the marked rows, then
// the marked columns, then every listed cell in the list's order. Cells off the board are
// left out.
PreviewLayout preview_layout(const std::vector<int>& indices, float cell_size, float step,
                             int grid);

}  // namespace themes::lumen
