#pragma once
// Paints one of the drop ghost's rounded boxes with the engine's flat style boxes: what the
// ghost draws on most looks, and what the glass looks' cell shader stands in for.

#include "engine/render/canvas_item.hpp"
#include "feedback/ghost_marks.hpp"

namespace feedback {

void paint_ghost_fill(engine::CanvasItem& canvas, const GhostFill& fill);

}  // namespace feedback
