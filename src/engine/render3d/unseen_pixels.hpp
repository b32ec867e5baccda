#pragma once
// Which pixels of a picture a body need not draw: those whose camera ray crosses a box the
// body is never seen in. Pure maths, no GL.

#include "engine/core/math3d.hpp"

namespace engine {

// Pixels x0..x1, y0..y1 (exclusive ends, picture rows from the top); empty when x1 <= x0.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// An axis-aligned rectangle of the picture, `margin` pixels in from the edge of what `box`
// (in the space `to_world` maps from) covers through `view`, so every pixel in it sees the
// box; clamped to `size`. Boxes seen square on give their whole cover; others a rectangle
// inside it.
PixelRect pixels_inside_box(const OrthographicView& view, const Transform3D& to_world,
                            const AABB& box, Vector2i size, int margin);

}  // namespace engine
