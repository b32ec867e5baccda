/*
 * Builds a bitmap font from the glyph patterns: a picture with one cell per glyph and a text
 * description that points into it. One loop paints the cell and writes its char line, so both use
 * the same coordinates. The results go out through the context under the two entries of kAssets.
 */
#include "lcd_font/lcd_font.hpp"

#include <string>

#include "core/gen_context.hpp"
#include "lcd_font/lcd_glyphs.hpp"

namespace assetgen {
namespace {

constexpr int kCell = 8;        // page cell per glyph; glyphs use its top-left 5 x 7
constexpr int kColumns = 16;
constexpr int kPageWidth = kCell * kColumns;
constexpr int kPageHeight = 32;  // four rows of cells: room for 64 glyphs

// The generator picks these by position: the description first, then the picture.
constexpr AssetSpec kAssets[] = {
    {"themes/retro-handheld/art/lcd-font.fnt", AssetKind::BitmapFont},
    {"themes/retro-handheld/art/lcd-font.png", AssetKind::Png, kPageWidth, kPageHeight},
};

}  // namespace

std::span<const AssetSpec> lcd_font_assets() {
  return kAssets;
}

bool generate_lcd_font(const GenContext& context) {
  const auto glyphs = lcd_glyphs();
  // 16 columns by 4 rows give 64 cells; a 65th glyph would be painted past the end of the pixels.
  if (glyphs.size() > static_cast<std::size_t>(kColumns * (kPageHeight / kCell)))
    return context.fail("lcd font: more glyphs than the page holds");
  engine::Image page = engine::Image::filled(kPageWidth, kPageHeight, 0x00000000u);
  std::string fnt =
      "info face=\"Plinvor LCD\" size=8 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 "
      "smooth=0 aa=1 padding=0,0,0,0 spacing=1,1 outline=0\n"
      "common lineHeight=8 base=7 scaleW=" + std::to_string(kPageWidth) +
      " scaleH=" + std::to_string(kPageHeight) + " pages=1 packed=0\n"
      "page id=0 file=\"lcd-font.png\"\n"
      "chars count=" + std::to_string(glyphs.size()) + "\n";
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const LcdGlyph& glyph = glyphs[i];
    // Cells fill row by row: glyph 18 goes to column 2 of row 1, at x = 16, y = 8.
    const int cell_x = static_cast<int>(i % kColumns) * kCell;
    const int cell_y = static_cast<int>(i / kColumns) * kCell;
    bool lit = false;
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 5; ++x) {
        if (glyph.rows[static_cast<std::size_t>(y)][x] != '#') continue;
        lit = true;
        // Four bytes per pixel: the pixel at (16, 8) starts at (8 * 128 + 16) * 4 = 4160.
        const std::size_t at = (static_cast<std::size_t>(cell_y + y) * kPageWidth + cell_x + x) * 4;
        page.pixels[at] = page.pixels[at + 1] = page.pixels[at + 2] = page.pixels[at + 3] = 255;
      }
    }
    // A glyph without lit pixels, such as a space, gets an empty rectangle but still advances by
    // 6.
    fnt += "char id=" + std::to_string(static_cast<std::uint32_t>(glyph.code)) +
           " x=" + std::to_string(cell_x) + " y=" + std::to_string(cell_y) +
           " width=" + std::to_string(lit ? 5 : 0) + " height=" + std::to_string(lit ? 7 : 0) +
           " xoffset=0 yoffset=0 xadvance=6 page=0 chnl=15\n";
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(fnt.data());
  // The picture is not written when the description fails.
  return context.write_file(kAssets[0], {bytes, fnt.size()}) &&
         context.write_image(kAssets[1], page);
}

}  // namespace assetgen
