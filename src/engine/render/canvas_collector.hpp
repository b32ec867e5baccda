#pragma once
// Walks the scene tree and turns its drawable items into batches: canvases in layer order,
// items by drawing layer then tree order (behind-parent children before their parent), clip
// groups wrapped in stencil pushes and pops, canvas groups in group steps, screen copies and
// instanced quads as steps of their own, lights gathered per canvas. No GL here.

#include <vector>

#include "engine/core/node.hpp"
#include "engine/render/canvas_batcher.hpp"

namespace engine {

class OffscreenCanvas;
class PictureAtlas;

// Redraws items that asked for it and appends the whole tree under `root` to `out`.
// Offscreen canvases below `root` are left out (they are drawn into their own textures).
// Cached items make and reuse pictures in `pictures`, given with the viewport's pixel size;
// without them they draw as plain items.
void collect_canvas(Node& root, CanvasBatcher& out, Vector2i viewport = {},
                    PictureAtlas* pictures = nullptr);
// The world of an offscreen canvas, at its own pixel size (no window stretch).
void collect_offscreen_canvas(OffscreenCanvas& canvas, CanvasBatcher& out,
                              PictureAtlas* pictures = nullptr);
// Offscreen canvases under `root`, inner ones before the canvases that contain them.
void find_offscreen_canvases(Node& root, std::vector<OffscreenCanvas*>& out);

}  // namespace engine
