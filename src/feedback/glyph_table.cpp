#include "feedback/glyph_table.hpp"

namespace feedback {
namespace {

// The code point starting at `i` of UTF-8 text; `i` moves past it. A malformed or cut-off
// sequence yields its first byte alone, which no table holds.
char32_t next_code_point(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (extra == 0 || i + extra > text.size()) return lead;
  char32_t code = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  return code;
}

}  // namespace

const GlyphRegion* find_glyph(GlyphTable table, char32_t code) {
  for (const GlyphCell& cell : table)
    if (cell.code == code) return &cell.region;
  return nullptr;
}

bool table_covers(GlyphTable table, std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();)
    if (find_glyph(table, next_code_point(utf8, i)) == nullptr) return false;
  return true;
}

std::u32string code_points(std::string_view utf8) {
  std::u32string codes;
  for (std::size_t i = 0; i < utf8.size();) codes.push_back(next_code_point(utf8, i));
  return codes;
}

}  // namespace feedback
