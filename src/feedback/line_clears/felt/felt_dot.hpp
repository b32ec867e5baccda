#pragma once
// The felt's small round dots (the puffs' tufts) drawn as draw_circle draws a filled circle of
// that size, a 16-sided shape with a pixel-wide fringe, but as 16 triangles from the centre
// instead of 46: each triangle reads its coverage from a two-texel alpha ramp, which the
// distance to its edge, running across the triangle, clamps to the core's full strength. The
// ramp sits in the glyph atlas, so the dots stay in the batch of the glows between them.

#include "engine/render/canvas_item.hpp"

namespace line_clears::felt {

void draw_felt_dot(engine::CanvasItem& item, engine::Vector2 center, float radius,
                   engine::Color color);

}  // namespace line_clears::felt
