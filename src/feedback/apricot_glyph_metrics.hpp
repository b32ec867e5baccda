#pragma once
// Glyph table of the Apricot glyph image: the V and ü of the tier words, which the main
// atlas lacks, in cells like the main atlas's.

#include <array>

#include "feedback/glyph_table.hpp"

namespace feedback::apricot_glyph_metrics {

inline constexpr const char* ATLAS = "feedback/line-clears/apricot-clears/glyphs/apricot_glyphs.png";
inline constexpr int CELL_HEIGHT = 256;
inline constexpr int MARGIN = 38;

// Generated with the atlas, in the atlas's packing order.
extern const std::array<GlyphCell, 2> GLYPHS;

}  // namespace feedback::apricot_glyph_metrics
