/*
 * Passes the marked cells through a set that reports whether they changed; only then is a repaint
 * asked for and counted, and drawing reads that set back.
 */
#include "themes/art/relief/relief_completion_marks.hpp"

namespace themes {

ReliefCompletionMarks::ReliefCompletionMarks() : engine::Node2D("ReliefLineMarks") {
  set_z_index(DRAW_ORDER);
}

void ReliefCompletionMarks::set_cells(const std::vector<int>& values,
                                      const std::vector<bool>& accents) {
  if (!marks_.set(values, accents)) return;
  ++redraws_;
  queue_redraw();
}

void ReliefCompletionMarks::clear() {
  if (!marks_.clear()) return;
  ++redraws_;
  queue_redraw();
}

void ReliefCompletionMarks::_draw() {
  const relief::MarkedCells& marks = marks_.cells();
  for (std::size_t i = 0; i < marks.indices.size(); ++i) {
    // Cells beyond the end of a shorter accent list count as not accented.
    const bool orange = i < marks.orange.size() && marks.orange[i];
    const relief::MarkGeometry g = relief::mark_geometry(marks.indices[i]);
    const relief::MarkInk ink = relief::mark_ink(orange);
    for (const relief::MarkStroke& s : g.strokes) {
      draw_line(s.from, s.to, ink.cross, relief::MARK_LINE_WIDTH, true);
    }
    // Drawn after the strokes, so the pin covers their crossing.
    draw_rect(g.pin, ink.pin);
  }
}

}  // namespace themes
