#pragma once
// One number for what the first batches of a frame draw: their steps and states, the
// triangles they hold, and the versions of the textures, shaders, pictures and instances they
// read. Two frames with the same number draw the same pixels there, as long as nothing they
// cannot see changed in between (CanvasItem::content_revision) and nothing in them moves with
// the clock (`moves_with_the_clock`). Pure CPU work on the batcher's output, no GL.

#include <cstddef>
#include <cstdint>

#include "engine/render/canvas_batcher.hpp"

namespace engine {

// Of batches [0, end) of `batches`, drawn onto a viewport of `width` x `height` cleared with
// `clear`.
std::uint64_t drawn_fingerprint(const CanvasBatcher& batches, std::size_t end, int width,
                                int height, Color clear);

// Whether any of batches [0, end) draws with a shader that reads TIME.
bool moves_with_the_clock(const CanvasBatcher& batches, std::size_t end);

}  // namespace engine
