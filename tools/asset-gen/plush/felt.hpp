#pragma once
// Felt and plush: a shape (given as SVG) puffed up like a stuffed cushion, lit, covered in a
// fabric weave and sewn along its edge.

#include <functional>
#include <string>

#include "paint/canvas.hpp"

namespace assetgen {

struct FeltStyle {
  paint::Color color;
  float puff = 24.0f;          // pixels from the edge to the full height of the cushion
  float stitch_inset = 9.0f;   // pixels; 0 sews nothing
  paint::Color thread = {1.0f, 0.97f, 0.93f, 0.9f};
  float stitch_width = 2.6f;
  float dash = 9.0f;           // stitch and gap lengths along the edge
  float gap = 6.0f;
  float weave = 1.0f;          // strength of the fabric texture
  unsigned seed = 1;
  // Arc length along the seam at a point; by default the angle round the piece's centre times
  // the distance, which serves round pieces.
  std::function<float(float x, float y)> along;
};

// The shape's SVG elements (filled white), for a canvas of width x height.
using ShapeSvg = std::function<std::string()>;

// A felt piece of `shape` in `style`; stitches follow the shape's edge `stitch_inset` inside it,
// dashed by the arc length around the centre (cx, cy) of the piece.
paint::Canvas felt_piece(const ShapeSvg& shape, int width, int height, const FeltStyle& style);

// The fabric's brightness variation at a pixel: weave, fibres and mottling around 1.
float fabric_grain(float x, float y, unsigned seed);

// A soft shadow of a piece, to lay under it.
paint::Canvas soft_shadow(const paint::Canvas& piece, float dx, float dy, float sigma, paint::Color color);

}  // namespace assetgen
