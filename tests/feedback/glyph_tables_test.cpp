// The generated glyph tables of the clear lettering against their designed rows, the
// captions they must set, and the atlas images baked with them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/image.hpp"
#include "feedback/apricot_glyph_metrics.hpp"
#include "feedback/chrome_glyph_metrics.hpp"
#include "feedback/lettering_metrics.hpp"
#include "feedback/single_clear_metrics.hpp"

namespace feedback {
namespace {

// The region's four numbers run x, y, width, height in atlas pixels, and each row below relies on
// that order.
struct Row {
  char32_t code;
  GlyphRegion region;
};

// This checks one direction only: each expected row must be in the table with an equal region,
// while extra table entries go unnoticed. Callers that need the whole table covered compare sizes
// as well. A failed ASSERT_NE leaves this helper before the null region is read, but the calling
// test carries on.
void expect_rows(GlyphTable table, const std::vector<Row>& rows, const char* name) {
  for (const Row& row : rows) {
    const GlyphRegion* region = find_glyph(table, row.code);
    ASSERT_NE(region, nullptr) << name << " U+" << std::hex << static_cast<unsigned>(row.code);
    EXPECT_EQ(*region, row.region) << name << " U+" << std::hex << static_cast<unsigned>(row.code);
  }
}

TEST(GlyphTables, SingleLineTableIsThePrintedOne) {
  // Each shelf gives its characters in order, then an x and width for each; y and height are left
  // out because they follow from the shelf. '¡' is third on shelf 0, so it becomes {180, 0, 91,
  // 220}; 'é' ends shelf 5, so its y is 5 * 220 = 1100.
  const std::vector<std::pair<const char32_t*, std::vector<std::pair<int, int>>>> shelves = {
      {U" !¡01234", {{0, 89}, {89, 91}, {180, 91}, {271, 146}, {417, 114}, {531, 147}, {678, 146}, {824, 144}}},
      {U"56789AB", {{0, 134}, {134, 139}, {273, 139}, {412, 142}, {554, 139}, {693, 172}, {865, 154}}},
      {U"CDFNPS", {{0, 158}, {158, 162}, {320, 155}, {475, 165}, {640, 152}, {792, 142}}},
      {U"abcefhij", {{0, 145}, {145, 145}, {290, 136}, {426, 141}, {567, 121}, {688, 146}, {834, 92}, {926, 89}}},
      {U"klmnopr", {{0, 137}, {137, 102}, {239, 186}, {425, 146}, {571, 145}, {716, 142}, {858, 123}}},
      {U"stuvxé", {{0, 128}, {128, 122}, {250, 147}, {397, 148}, {545, 141}, {686, 141}}},
  };
  std::vector<Row> rows;
  for (std::size_t shelf = 0; shelf < shelves.size(); ++shelf) {
    const auto& [codes, cells] = shelves[shelf];
    // The bound comes from the cells, since codes is a bare pointer without a length. A shelf
    // edited here needs as many characters as cells, or the characters and regions drift apart.
    for (std::size_t i = 0; i < cells.size(); ++i)
      rows.push_back({codes[i], {cells[i].first, static_cast<int>(shelf) * 220, cells[i].second, 220}});
  }
  // The shelves hold 8 + 7 + 6 + 8 + 7 + 6 = 42 characters. Equal sizes close the gap expect_rows
  // leaves, as a table entry absent from the list above would fail here.
  ASSERT_EQ(rows.size(), single_clear_metrics::GLYPHS.size());
  expect_rows(single_clear_metrics::GLYPHS, rows, "single");
}

TEST(GlyphTables, TheSingleLineShelvesFollowFromTheWidthsAlone) {
  // Packed left to right in the table's order; a cell that would reach past x = 1024 starts the
  // next 220-pixel shelf at x = 0.
  int x = 0, y = 0;
  for (const GlyphCell& cell : single_clear_metrics::GLYPHS) {
    // The first shelf ends at 824 + 144 = 968, and the 134 pixels of '5' would reach 1102, so '5'
    // opens the shelf at y = 220. A cell ending exactly at 1024 would still stay on its shelf.
    if (x + cell.region.width > 1024) {
      x = 0;
      y += 220;
    }
    EXPECT_EQ(cell.region.x, x) << std::hex << cell.code;
    EXPECT_EQ(cell.region.y, y) << std::hex << cell.code;
    x += cell.region.width;
  }
  // Five wraps of 220 pixels leave y on the sixth and last shelf. This catches a table that stops
  // early or runs on to another shelf.
  EXPECT_EQ(y, 1100);
  // Looked up by code point like every other character.
  ASSERT_NE(find_glyph(single_clear_metrics::GLYPHS, 161), nullptr);
  EXPECT_EQ(*find_glyph(single_clear_metrics::GLYPHS, 161), (GlyphRegion{180, 0, 91, 220}));
  ASSERT_NE(find_glyph(single_clear_metrics::GLYPHS, 233), nullptr);
  EXPECT_EQ(*find_glyph(single_clear_metrics::GLYPHS, 233), (GlyphRegion{686, 1100, 141, 220}));
}

TEST(GlyphTables, MainTableHasThePrintedRowsAndTheSameKeysAsTheSingleLineTable) {
  // Only a sample of the main table is spelled out; the loop below ties the remaining widths to
  // the single-line table, which is checked in full.
  expect_rows(lettering_metrics::GLYPHS,
              {{U' ', {0, 0, 117, 256}}, {U'0', {355, 0, 174, 256}}, {U'A', {833, 256, 200, 256}},
               {U'm', {130, 1024, 214, 256}}, {U'é', {670, 1280, 169, 256}}},
              "main");
  // The loop indexes both tables with the same i, so their sizes must agree before it starts. It
  // also demands the same order of keys, not just the same set.
  ASSERT_EQ(lettering_metrics::GLYPHS.size(), single_clear_metrics::GLYPHS.size());
  // 'A', for example, is 200 wide in the main table and 172 in the single-line one: 14 more pixels
  // on either side make the 28.
  for (std::size_t i = 0; i < lettering_metrics::GLYPHS.size(); ++i) {
    const GlyphCell& main = lettering_metrics::GLYPHS[i];
    const GlyphCell& single = single_clear_metrics::GLYPHS[i];
    EXPECT_EQ(main.code, single.code) << i;
    // The same ink width with 38 instead of 24 pixels either side.
    EXPECT_EQ(main.region.width, single.region.width + 28) << std::hex << main.code;
    EXPECT_LE(main.region.x + main.region.width, 1275);
  }
}

TEST(GlyphTables, ApricotAndChromeTablesHaveThePrintedRegions) {
  expect_rows(apricot_glyph_metrics::GLYPHS, {{U'V', {0, 0, 203, 256}}, {U'ü', {203, 0, 175, 256}}}, "apricot");
  // Characters and widths are paired by position, 44 of each. 'm' is at index 29, for instance,
  // and takes 185. A character added to one list needs its width at the same place in the other.
  const std::u32string codes = U"!0123456789ACDFSVabcdefghijklmnopqrstuvwxyzü";
  const std::vector<int> widths = {113, 157, 117, 153, 156, 155, 155, 156, 151, 158, 156, 155, 157, 158, 142,
                                   156, 153, 145, 147, 145, 147, 146, 121, 147, 147, 110, 110, 142, 110, 185,
                                   147, 147, 147, 147, 141, 144, 124, 147, 144, 170, 142, 144, 136, 147};
  ASSERT_EQ(chrome_glyph_metrics::GLYPHS.size(), 44u);
  int longest_row = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const GlyphRegion* region = find_glyph(chrome_glyph_metrics::GLYPHS, codes[i]);
    ASSERT_NE(region, nullptr) << i;
    EXPECT_EQ(region->width, widths[i]) << i;
    EXPECT_EQ(region->height, 256);
    // Together with the next check this puts each cell on one of six rows, with y from 0 to 1280.
    EXPECT_EQ(region->y % 256, 0);
    EXPECT_LT(region->y, 6 * 256);
    longest_row = std::max(longest_row, region->x + region->width);
  }
  // An exact match, not a limit: at least one row must reach 1245 and none may go past it.
  EXPECT_EQ(longest_row, 1245);
}

TEST(GlyphTables, EveryCaptionOfTheEffectsHasItsCells) {
  const char* tier_words[] = {"Sauber!", "Doppelt!", "Dreifach!", "Vierfach!", "Fünffach!", "Sechsfach!",
                              "Siebenfach!", "Achtfach!"};
  // The one- and two-line words and the board-clear word the game shows, in their languages.
  const char* praise[] = {"Sauber!", "Nice fit!", "Bien placé !", "Perfetto incastro!", "¡Buen encaje!",
                          "Bom encaixe!", "Doppelt!", "Double!", "¡Doble!", "Perfekt!", "Perfect!"};
  std::vector<std::string> combos;
  for (int level : {1, 9, 10, 47, 128, 999}) combos.push_back("Combo " + std::to_string(level));
  for (GlyphTable table : {GlyphTable(lettering_metrics::GLYPHS), GlyphTable(single_clear_metrics::GLYPHS)}) {
    for (const char* word : praise) EXPECT_TRUE(table_covers(table, word)) << word;
    for (const std::string& combo : combos) EXPECT_TRUE(table_covers(table, combo)) << combo;
  }
  for (const char* word : tier_words) {
    // The Apricot effect sets V as A and ü as u from the main atlas, then swaps in its own.
    std::string main_letters = word;
    // "Vierfach!" becomes "Aierfach!" and "Fünffach!" becomes "Funffach!", because the main table
    // has neither V nor ü. The replacement spans from.size() bytes, since ü takes more than one in
    // UTF-8. Neither replacement contains what is searched for, so the inner loop ends.
    for (auto [from, to] : {std::pair<std::string, std::string>{"V", "A"}, {"ü", "u"}}) {
      for (std::size_t at; (at = main_letters.find(from)) != std::string::npos;) main_letters.replace(at, from.size(), to);
    }
    EXPECT_TRUE(table_covers(lettering_metrics::GLYPHS, main_letters)) << word;
    // The chrome table has its own V and ü, so it is asked for the word unchanged.
    EXPECT_TRUE(table_covers(chrome_glyph_metrics::GLYPHS, word)) << word;
  }
  EXPECT_TRUE(table_covers(apricot_glyph_metrics::GLYPHS, "Vü"));
  EXPECT_FALSE(table_covers(chrome_glyph_metrics::GLYPHS, "Combo 1"));  // no space: parts are set apart
  EXPECT_TRUE(table_covers(chrome_glyph_metrics::GLYPHS, "Combo0123456789"));
  // The main table has u, t and the exclamation mark but no G, so one absent character is enough
  // for a word not to be covered.
  EXPECT_FALSE(table_covers(lettering_metrics::GLYPHS, "Gut!"));
}

// Each glyph's ink lies inside its own cell, and every cell but the space holds ink.
TEST(GlyphTables, AtlasInkStaysInsideTheTablesCells) {
  const struct {
    GlyphTable table;
    const char* atlas;
  } atlases[] = {{lettering_metrics::GLYPHS, lettering_metrics::ATLAS},
                 {single_clear_metrics::GLYPHS, single_clear_metrics::ATLAS},
                 {apricot_glyph_metrics::GLYPHS, apricot_glyph_metrics::ATLAS},
                 {chrome_glyph_metrics::GLYPHS, chrome_glyph_metrics::ATLAS}};
  for (const auto& a : atlases) {
    std::ifstream in(std::filesystem::path(PLINVOR_GENERATED_DIR) / "res" / a.atlas, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto image = engine::decode_png(bytes);
    ASSERT_TRUE(image) << a.atlas;
    // For each pixel this holds the index of the table cell that covers it, or -1 where no cell
    // does.
    std::vector<int> owner(static_cast<std::size_t>(image->width) * image->height, -1);
    for (std::size_t i = 0; i < a.table.size(); ++i) {
      const GlyphRegion& r = a.table[i].region;
      // The right and bottom edges are checked before the fill below, which would otherwise write
      // past the end of owner.
      ASSERT_LE(r.x + r.width, image->width) << a.atlas;
      ASSERT_LE(r.y + r.height, image->height) << a.atlas;
      for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
          ASSERT_EQ(owner[static_cast<std::size_t>(y) * image->width + x], -1) << a.atlas << ": cells overlap";
          owner[static_cast<std::size_t>(y) * image->width + x] = static_cast<int>(i);
        }
    }
    std::vector<int> ink(a.table.size(), 0);
    for (std::size_t p = 0; p < owner.size(); ++p) {
      // Pixels are four bytes with alpha last. Even the faintest nonzero alpha counts as ink, so a
      // soft edge spilling out of its cell is caught too.
      if (image->pixels[p * 4 + 3] == 0) continue;
      // This must come before the count, because -1 cast to an unsigned index would land far
      // outside ink.
      ASSERT_NE(owner[p], -1) << a.atlas << ": ink outside every cell at pixel " << p;
      ++ink[static_cast<std::size_t>(owner[p])];
    }
    // The comparison works both ways: a space with ink fails just as a letter without ink does.
    for (std::size_t i = 0; i < a.table.size(); ++i)
      EXPECT_EQ(ink[i] > 0, a.table[i].code != U' ') << a.atlas << " U+" << std::hex << a.table[i].code;
  }
}

}  // namespace
}  // namespace feedback
