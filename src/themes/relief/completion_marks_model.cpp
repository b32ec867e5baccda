/*
 * Turns highlighted cells of an 8 by 8 board into parallel index and colour lists, keeps the last
 * lists to tell whether a redraw is due, and works out each cell's strokes and inks.
 */
#include "themes/relief/completion_marks_model.hpp"

namespace themes::relief {

MarkedCells marked_cells(std::span<const int> highlight, std::span<const bool> occupied,
                         std::span<const bool> accent) {
  MarkedCells out;
  for (const int index : highlight) {
    if (index < 0 || index >= 64) continue;
    const auto i = std::size_t(index);
    // A span too short for this index counts as false, and both lists grow together, so entry n of
    // each describes the same cell.
    const bool filled = i < occupied.size() && occupied[i];
    out.indices.push_back(index);
    out.orange.push_back(filled && i < accent.size() && accent[i]);
  }
  return out;
}

bool CompletionMarkSet::set(const std::vector<int>& indices, const std::vector<bool>& orange) {
  // Order counts: the same cells listed in another order are a change.
  if (cells_.indices == indices && cells_.orange == orange) return false;
  cells_.indices = indices;
  cells_.orange = orange;
  return true;
}

bool CompletionMarkSet::clear() {
  if (cells_.indices.empty() && cells_.orange.empty()) return false;
  cells_ = {};
  return true;
}

MarkGeometry mark_geometry(int index) {
  // Cells lie 74 units apart, the first centre 36 in: index 10 is column 2, row 1, so its centre
  // is (184, 110).
  const engine::Vector2 c{float(index % 8) * 74.0f + 36.0f, float(index / 8) * 74.0f + 36.0f};
  MarkGeometry g;
  int k = 0;
  for (const float sx : {-1.0f, 1.0f}) {
    for (const float sy : {-1.0f, 1.0f}) {
      g.strokes[std::size_t(k++)] = {c + engine::Vector2{sx * 27.0f, sy * 27.0f},
                                     c + engine::Vector2{sx * 3.0f, sy * 3.0f}};
    }
  }
  g.pin = {c - engine::Vector2{1.4f, 1.4f}, {2.8f, 2.8f}};
  return g;
}

MarkInk mark_ink(bool orange) {
  if (orange) {
    return {engine::Color::hex_rgb(0x27323B).with_alpha(0.52f),
            engine::Color::hex_rgb(0x26313B).with_alpha(0.68f)};
  }
  return {engine::Color::hex_rgb(0x465460).with_alpha(0.46f),
          engine::Color::hex_rgb(0xF87837).with_alpha(0.85f)};
}

}  // namespace themes::relief
