#pragma once
// Glyph table of the main lettering atlas, for every caption except a one-line title (256-pixel
// cells, the glyph 38 pixels in from either side, tracking 6.3).

#include <array>

#include "feedback/glyph_table.hpp"

namespace feedback::lettering_metrics {

inline constexpr const char* ATLAS = "feedback/lettering_atlas.png";
inline constexpr int CELL_HEIGHT = 256;
inline constexpr int MARGIN = 38;

// Generated with the atlas, in the atlas's packing order.
extern const std::array<GlyphCell, 42> GLYPHS;

}  // namespace feedback::lettering_metrics
