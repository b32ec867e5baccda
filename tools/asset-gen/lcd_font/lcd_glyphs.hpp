#pragma once
// The pixel glyph table of the LCD font: seven rows of five pixels, '#' lit.

#include <array>
#include <span>

namespace assetgen {

struct LcdGlyph {
  char32_t code;
  std::array<const char*, 7> rows;
};

// Space, digits, A to Z, the umlauts, the accented capitals of the Retro captions in the six
// interface languages (Á Ç È É Ê Í Î Ó Ú) and ! ¡ ? . , : · % + - ’ × #. Lower case and other
// accents are left out on purpose: the words test the font before they use it and fall back to
// the interface typeface for texts it cannot show (Ã, whose tilde needs more rows than a
// capital leaves free, is one of them).
std::span<const LcdGlyph> lcd_glyphs();

}  // namespace assetgen
