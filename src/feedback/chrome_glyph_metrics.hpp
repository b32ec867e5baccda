#pragma once
// Glyph table of the chrome glyph image: condensed letters that the chrome effect stretches
// 1.58 times across (256-pixel cells, 38-pixel margins).

#include <array>

#include "feedback/glyph_table.hpp"

namespace feedback::chrome_glyph_metrics {

inline constexpr const char* ATLAS = "feedback/line-clears/chrom-clears/glyphs/chrome_glyphs.png";
inline constexpr int CELL_HEIGHT = 256;
inline constexpr int MARGIN = 38;

// Generated with the atlas, in the atlas's packing order.
extern const std::array<GlyphCell, 44> GLYPHS;

}  // namespace feedback::chrome_glyph_metrics
