// The generated LCD font as the game loads it: exactly the decided characters, on the 8-pixel
// grid, with every advance one 6-pixel cell.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/os/resource_paths.hpp"
#include "engine/render/bitmap_font.hpp"

namespace {

TEST(LcdFont, ParsesWithExactlyTheDecidedCoverage) {
  engine::set_resource_roots({PLINVOR_GENERATED_DIR "/res"});
  const auto font = engine::BitmapFont::load("themes/retro-handheld/art/lcd-font.fnt");
  engine::set_resource_roots({});
  ASSERT_TRUE(font);
  EXPECT_EQ(font->native_size(), 8);
  const std::u32string decided =
      U" 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZÁÄÇÈÉÊÍÎÓÖÚÜ!¡?.,:·%+-’×#";
  for (char32_t c : decided) EXPECT_TRUE(font->has_glyph(c)) << static_cast<std::uint32_t>(c);
  // Nothing beyond them: one "char" line a decided character.
  std::ifstream in(std::string(PLINVOR_GENERATED_DIR) + "/res/themes/retro-handheld/art/lcd-font.fnt");
  int chars = 0;
  for (std::string line; std::getline(in, line);) chars += line.starts_with("char id=");
  EXPECT_EQ(chars, static_cast<int>(decided.size()));
  // Lower case and other accents are left to the interface typeface.
  for (char32_t c : std::u32string(U"aäzéßÀÃ¿@&*/")) EXPECT_FALSE(font->has_glyph(c)) << static_cast<std::uint32_t>(c);
  const engine::ShapedLine line = font->shape("COMBO 12!", 8.0f);
  EXPECT_EQ(line.glyphs.size(), 9u);
  EXPECT_FLOAT_EQ(line.width, 54.0f);
  EXPECT_FLOAT_EQ(font->ascent(8.0f), 7.0f);
  EXPECT_FLOAT_EQ(font->ascent(8.0f) + font->descent(8.0f), 8.0f);
}

}  // namespace
