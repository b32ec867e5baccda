#pragma once
// The two lettering atlases and where the ink of each of their cells lies. Decoding an atlas
// (two megapixels) takes tens of milliseconds, so a round's start has both read and decoded on
// a worker thread and its first word does not wait for them; and the ink of every cell is found
// then, while the pixels are at hand: once uploaded, a loaded picture lets its pixels go, and
// looking for the ink of one new letter would decode the whole atlas again.

#include <memory>

#include "engine/core/math.hpp"
#include "engine/render/texture.hpp"
#include "feedback/line_clears/lettering/lettering_layout.hpp"

namespace line_clears {

// Starts the worker unless it runs, its atlases wait to be taken, or they are in use. Main
// thread only, like the rest.
void warm_lettering_atlases();

// The atlas of `style` with the ink of all its cells found: the warmed one (waiting for the
// worker if it still runs), or loaded here.
std::shared_ptr<engine::Texture> lettering_atlas(const LetteringStyle& style);

// The inked part of a cell with room for what the letter shaders draw outside it: the whole
// cell for a placeholder or unreadable image, an empty rect for a cell without ink. Found once
// per cell (from any thread).
Rect2 drawn_part(const engine::Texture& atlas, const Rect2& cell);

}  // namespace line_clears
