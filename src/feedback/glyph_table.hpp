#pragma once
// Glyph tables of the baked lettering atlases: where each character's cell lies in its atlas
// image, in atlas pixels. The tables themselves are generated with the atlases at build time
// (tools/asset-gen, lettering module), so a table and its image always come from one pass.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace feedback {

struct GlyphRegion {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const GlyphRegion&) const = default;
};

struct GlyphCell {
  std::uint32_t code;  // Unicode code point
  GlyphRegion region;
};

using GlyphTable = std::span<const GlyphCell>;

// The cell of `code`, or null when the table has none.
const GlyphRegion* find_glyph(GlyphTable table, char32_t code);
// True when every code point of the UTF-8 text has a cell.
bool table_covers(GlyphTable table, std::string_view utf8);
// The code points of UTF-8 text as the tables see them: a malformed or cut-off sequence gives its
// first byte alone, which no table holds.
std::u32string code_points(std::string_view utf8);

}  // namespace feedback
