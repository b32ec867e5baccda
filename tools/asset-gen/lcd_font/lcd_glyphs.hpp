#pragma once
// The pixel glyph table of the LCD font: seven rows of five pixels, '#' lit.

#include <array>
#include <span>

namespace assetgen {

struct LcdGlyph {
  char32_t code;
  std::array<const char*, 7> rows;
};

// Space, digits, A to Z, the three umlauts and ! ? . , : · % + - ’ × #. Lower case and other
// accents are left out on purpose: the game tests the font before it uses it and falls back to
// the interface typeface for texts it cannot show.
std::span<const LcdGlyph> lcd_glyphs();

}  // namespace assetgen
