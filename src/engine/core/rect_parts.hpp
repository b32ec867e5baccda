#pragma once
// A rectangle less the rectangles laid over it, as rectangles that cover each of its other
// points once: what a layer still has to draw under opaque parts, or round holes it leaves.

#include <span>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

// `area` without `hidden` (which may overlap, or reach beyond it): bands split at every top
// and bottom edge of a hidden rectangle, each band cut around those that span it.
std::vector<Rect2> uncovered_parts(const Rect2& area, std::span<const Rect2> hidden);

}  // namespace engine
