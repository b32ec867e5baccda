#pragma once
// Whether a batch's triangles only show a texture texel for pixel: whole axis-aligned
// rectangles, each placed on whole pixels with its texels unscaled and untinted. The renderer
// then copies those texels into place instead of drawing them, which the software rasteriser
// does with a row copy where a draw costs a full shading pass. Pure CPU work, no GL.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/canvas_batcher.hpp"

namespace engine {

// One rectangle to copy: `width` x `height` texels from (`texel_x`, `texel_y`) of the texture
// (rows from the top) to (`pixel_x`, `pixel_y`) of the target (rows from the top).
struct TexelCopy {
  int texel_x = 0, texel_y = 0;
  int pixel_x = 0, pixel_y = 0;
  int width = 0, height = 0;
};

// The copies that draw exactly what `indices` (triangles over `vertices`) draw from a
// `texture_width` x `texture_height` texture read with nearest filtering into a
// `target_width` x `target_height` target; nullopt unless every pair of triangles fills one
// such rectangle with white, opaque vertices, reading inside the texture and its clamp. Each
// copy keeps to the target's pixels (one wholly outside is left out): the driver copies rows
// only for a rectangle inside its target, and draws one that reaches past an edge as a
// textured quad, several times dearer.
std::optional<std::vector<TexelCopy>> texel_copies(std::span<const CanvasVertex> vertices,
                                                   std::span<const std::uint32_t> indices,
                                                   int texture_width, int texture_height,
                                                   int target_width, int target_height);

}  // namespace engine
