#pragma once
// The felt clear's soft spots: the lettering glow's gradient made at 64 x 64 texels, small
// enough for the glyph atlas, where the tufts' flat colour is read too. The beads, the halo, a
// puff's body and its tufts then go to the screen in one draw instead of one for every spot and
// every tuft after it (the busiest frame of an eight-line clear: 73 draws, not 209). Stretched
// over the spots, it stays within 6 levels of alpha of the 168-texel glow (at its peak), 0.2 on
// average.

#include <memory>

#include "engine/render/texture.hpp"

namespace line_clears::felt {

inline constexpr int FELT_GLOW_SIZE = 64;

// Made once and shared.
std::shared_ptr<engine::Texture> felt_glow();

}  // namespace line_clears::felt
