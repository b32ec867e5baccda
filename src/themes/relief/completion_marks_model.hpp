#pragma once
// The relief look's completion marks: while a held piece sits at a valid target, every cell of
// the lines it would complete carries a small diagonal cross with a centre pin, dark on an
// accent tile. What is marked, when the marks must redraw, and each mark's strokes and inks.
// Pure: the marks node draws what this gives.

#include <array>
#include <span>
#include <vector>

#include "engine/core/math.hpp"

namespace themes::relief {

// The marked cells and, per cell, whether an accent tile occupies it.
struct MarkedCells {
  std::vector<int> indices;
  std::vector<bool> orange;
  bool operator==(const MarkedCells&) const = default;
};

// The marks of a completion preview: `highlight` are the cells of the lines the held piece would
// complete (its own still empty cells included), `occupied` and `accent` the board's cells. An
// empty cell is never orange.
MarkedCells marked_cells(std::span<const int> highlight, std::span<const bool> occupied,
                         std::span<const bool> accent);

// Keeps the marked cells and says when they changed: `set` and `clear` return true exactly
// when the marks must redraw.
class CompletionMarkSet {
 public:
  bool set(const std::vector<int>& indices, const std::vector<bool>& orange);
  bool clear();
  const MarkedCells& cells() const { return cells_; }

 private:
  MarkedCells cells_;
};

struct MarkStroke {
  engine::Vector2 from;
  engine::Vector2 to;
};

struct MarkGeometry {
  std::array<MarkStroke, 4> strokes;  // centre ± (27, 27) to centre ± (3, 3), both diagonals
  engine::Rect2 pin;                  // 2.8 units square at the centre
};

struct MarkInk {
  engine::Color cross;  // with its alpha
  engine::Color pin;
};

inline constexpr float MARK_LINE_WIDTH = 1.05f;

// In board units from the board's top-left corner.
MarkGeometry mark_geometry(int index);
MarkInk mark_ink(bool orange);

}  // namespace themes::relief
