#pragma once
// The lettering atlases and where the ink of each of their cells lies: the main and the
// single-line atlas of every caption, and the two that give some words their letters (the chrome
// family's stretched letters, the Apricot V and ü). Decoding an atlas (up to two megapixels)
// takes tens of milliseconds, so a round's start, and a switch to a look that needs more, has
// them read and decoded on a worker thread and no word waits for them; and the ink of every
// cell is found then, while the pixels are at hand: once uploaded, a loaded picture lets its
// pixels go, and looking for the ink of one new letter would decode the whole atlas again.

#include <memory>
#include <span>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/texture.hpp"
#include "feedback/line_clears/lettering/lettering_layout.hpp"

namespace line_clears {

enum class LetteringAtlas { Main, SingleLine, Chrome, ApricotExtras };
inline constexpr int LETTERING_ATLAS_COUNT = 4;

// Starts a worker for those of `atlases` that are not on their way, waiting to be taken or in
// use. Main thread only, like the rest.
void warm_lettering_atlases(std::span<const LetteringAtlas> atlases);

// The atlas with the ink of all its cells found: the warmed one (waiting for its worker if it
// still runs), or loaded here.
std::shared_ptr<engine::Texture> lettering_atlas(LetteringAtlas which);
std::shared_ptr<engine::Texture> lettering_atlas(const LetteringStyle& style);
// The atlases decoded, taken or not, without waiting for a worker: what can be uploaded before
// the first clear shows it.
std::vector<std::shared_ptr<engine::Texture>> lettering_atlases_at_hand();
// One of them; null while it is not decoded.
std::shared_ptr<engine::Texture> lettering_atlas_at_hand(LetteringAtlas which);
// Whether a worker still decodes an atlas that a look wants.
bool lettering_atlases_on_their_way();
// The atlas as taken, while anyone holds it; never loads.
std::shared_ptr<engine::Texture> lettering_atlas_taken(LetteringAtlas which);

// The inked part of a cell with room for what the letter shaders draw outside it: the whole
// cell for a placeholder or unreadable image, an empty rect for a cell without ink. Found once
// per cell (from any thread).
Rect2 drawn_part(const engine::Texture& atlas, const Rect2& cell);

}  // namespace line_clears
