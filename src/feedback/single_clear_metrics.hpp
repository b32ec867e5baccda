#pragma once
// Glyph table of the single-line lettering atlas, for the title of a one-line clear
// (220-pixel cells, 24-pixel margins, tracking 3.6).

#include <array>

#include "feedback/glyph_table.hpp"

namespace feedback::single_clear_metrics {

inline constexpr const char* ATLAS = "feedback/single_clear_atlas.png";
inline constexpr int CELL_HEIGHT = 220;
inline constexpr int MARGIN = 24;

// Generated with the atlas, in the atlas's packing order.
extern const std::array<GlyphCell, 42> GLYPHS;

}  // namespace feedback::single_clear_metrics
