#pragma once
// Where the ring pulse can show at an age: the radial spans outside which its alpha stays far
// below what an 8-bit target can hold, and the strips of its field that meet them. Drawing only
// those strips leaves every other pixel exactly as it was.

#include <vector>

#include "engine/core/math.hpp"
#include "feedback/line_clears/pulse/pulse_rows.hpp"

namespace line_clears {

// A radial span in the field's own units: 0 at its centre, 1 at the middle of each side.
struct PulseSpan {
  float inner = 0;
  float outer = 0;
};

// Outside the spans the pulse's alpha stays below 1/1024 (half of what rounds to a step), so
// the blend leaves the pixels there unchanged. Disjoint, innermost first; empty when the pulse
// shows nowhere (its first and last instants).
std::vector<PulseSpan> pulse_spans(double age, double duration, const PulseRow& row, int kind);

// The field's pixel rectangles, whole pixels and never overlapping, that cover every point of
// the spans inside `extent`; each strip is `strip` pixels high.
std::vector<engine::Rect2> pulse_strips(engine::Vector2 extent, const std::vector<PulseSpan>& spans,
                                        int strip = 8);

}  // namespace line_clears
