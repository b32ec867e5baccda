#pragma once
// Walks the scene tree and turns its drawable items into batches: canvases in layer order,
// items by drawing layer then tree order (behind-parent children before their parent), clip
// groups wrapped in stencil pushes and pops. No GL here.

#include "engine/core/node.hpp"
#include "engine/render/canvas_batcher.hpp"

namespace engine {

// Redraws items that asked for it and appends the whole tree under `root` to `out`.
void collect_canvas(Node& root, CanvasBatcher& out);

}  // namespace engine
