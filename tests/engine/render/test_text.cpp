/*
 * Checks text from the embedded font data through shaping and measuring to glyph bitmaps in the
 * atlas, along with the record of edited texture rows and the bitmap font parser. Shaping turns a
 * string into glyph numbers, and glyph_image then places a glyph in the atlas and reports where it
 * lies. GlyphAtlas is a single instance shared by the tests, so they compare its growth, eviction
 * and generation counters with values read beforehand, or call reset first, rather than expect
 * absolute numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/render/bitmap_font.hpp"
#include "engine/render/embedded_font.hpp"
#include "engine/render/font.hpp"
#include "engine/render/glyph_atlas.hpp"

namespace engine {
namespace {

TEST(EmbeddedFont, InflatesToTheExactSizeAndRejectsDamage) {
  const auto latin = embedded_fredoka_latin();
  ASSERT_TRUE(latin);
  EXPECT_EQ(latin->size(), FREDOKA_BYTES);
  const std::vector<std::uint8_t> garbage(64, 0x5A);
  EXPECT_FALSE(inflate_exact(garbage, FREDOKA_BYTES));
}

TEST(GameFont, IsOneSharedVariationWithFallbacks) {
  auto font = game_font();
  ASSERT_TRUE(font);
  EXPECT_EQ(font, game_font());
  // The variation settings belong to VectorFont, not to the general font type, hence the cast.
  auto* vector = dynamic_cast<VectorFont*>(font.get());
  ASSERT_NE(vector, nullptr);
  EXPECT_FLOAT_EQ(vector->variation().weight, 600);
  EXPECT_FLOAT_EQ(vector->variation().width, 100);
  // Heavier weights are wider on a variable font.
  const float w490 = game_font_variation(490)->measure_width("Plinvor", 20);
  const float w690 = game_font_variation(690)->measure_width("Plinvor", 20);
  EXPECT_LT(w490, w690);
}

TEST(GameFont, EverySymbolTheInterfaceUsesHasAGlyph) {
  auto font = game_font();
  for (const char* text :
       {"✓", "×", "·", "…", "¡", "’", "ÄÖÜäöüß", "àâçéèêëîïôûùœ", "ñ¿", "ãõ", "Ł"}) {
    const ShapedLine line = font->shape(text, 20);
    ASSERT_FALSE(line.glyphs.empty()) << text;
    // Glyph 0 is a font's mark for a missing character, so any other number means that some font
    // in the chain has the symbol.
    for (const ShapedGlyph& g : line.glyphs) EXPECT_NE(g.glyph, 0u) << text;
  }
  // The check mark comes from a font further down the chain.
  EXPECT_NE(font->shape("✓", 20).glyphs[0].font, font->shape("A", 20).glyphs[0].font);
}

TEST(GameFont, MeasuringScalesWithSizeAndKerns) {
  auto font = game_font();
  const float small = font->measure_width("Score 1234", 10);
  EXPECT_NEAR(font->measure_width("Score 1234", 20), 2 * small, 0.01f);
  EXPECT_GT(font->ascent(20), 0);
  EXPECT_GT(font->descent(20), 0);
  // Kerning may pull the pair together but not push it apart. Equal widths are accepted too.
  EXPECT_LE(font->measure_width("AV", 40),
            font->measure_width("A", 40) + font->measure_width("V", 40));
}

TEST(Text, UpperCasingCoversTheInterfaceLanguages) {
  // The result can be longer than the input, as with ß, which becomes SS, so the conversion cannot
  // go letter for letter in place.
  const std::pair<const char*, const char*> cases[] = {
      {"über", "ÜBER"}, {"straße", "STRASSE"}, {"élève", "ÉLÈVE"}, {"ação", "AÇÃO"},
      {"niño", "NIÑO"}, {"œuvre", "ŒUVRE"},    {"ÿ", "Ÿ"},         {"abc123!", "ABC123!"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(to_upper(in), out) << in;
}

TEST(Text, MalformedUtf8BecomesReplacementCharacters) {
  // A lead byte with nothing after it becomes one replacement character, and the letter before it
  // survives.
  EXPECT_EQ(utf8_to_utf32("a\xC3"), U"a\uFFFD");
  EXPECT_EQ(utf8_to_utf32("\xC0\xAF"), U"\uFFFD\uFFFD");  // overlong
  EXPECT_EQ(utf32_to_utf8(utf8_to_utf32("ü✓")), "ü✓");
}

TEST(GlyphAtlas, GrowsAndKeepsEarlierGlyphsInPlace) {
  auto font = game_font();
  GlyphImage first;
  const std::uint32_t glyph = font->shape("W", 10).glyphs[0].glyph;
  ASSERT_TRUE(font->glyph_image(glyph, 10, 0, first));
  const int growths = GlyphAtlas::instance().growth_count();
  // Asks for ever larger bitmaps and stops at the first growth. The limit of 400 only ends the
  // loop if the atlas never grows, and the check after it then fails.
  for (int size = 20; size < 400 && GlyphAtlas::instance().growth_count() == growths; size += 7) {
    GlyphImage g;
    font->glyph_image(glyph, static_cast<float>(size), 0, g);
  }
  EXPECT_GT(GlyphAtlas::instance().growth_count(), growths);
  GlyphImage again;
  ASSERT_TRUE(font->glyph_image(glyph, 10, 0, again));
  // Growth must not move what is already placed, since positions handed out earlier are still in
  // use.
  EXPECT_EQ(again.x, first.x);
  EXPECT_EQ(again.y, first.y);
  // Starting over invalidates cached positions instead of pointing into cleared texels.
  const int generation = GlyphAtlas::instance().generation();
  GlyphAtlas::instance().reset();
  EXPECT_EQ(GlyphAtlas::instance().generation(), generation + 1);
  GlyphImage fresh;
  ASSERT_TRUE(font->glyph_image(glyph, 10, 0, fresh));
  const Image& atlas = GlyphAtlas::instance().texture()->image();
  // Counts texels with some alpha where the glyph is said to be. A stale position from before the
  // reset would point at cleared texels and give 0.
  int covered = 0;
  for (int y = fresh.y; y < fresh.y + fresh.h; ++y)
    for (int x = fresh.x; x < fresh.x + fresh.w; ++x)
      covered += atlas.pixels[(y * atlas.width + x) * 4 + 3] > 0;
  EXPECT_GT(covered, 0);
}

TEST(GlyphAtlas, GrowsAheadToItsLargestSizeOnceAndKeepsWhatItHolds) {
  GlyphAtlas& atlas = GlyphAtlas::instance();
  atlas.reset();
  const std::vector<unsigned char> coverage(500 * 100, 255);
  AtlasSlot first;
  // Coverage is one byte per texel, and the second 500 is the length of a source row.
  ASSERT_TRUE(atlas.insert(500, 100, coverage.data(), 500, first));
  atlas.grow_ahead();
  EXPECT_EQ(atlas.texture()->height(), GlyphAtlas::kMaxHeight);
  EXPECT_TRUE(atlas.use(first));
  const Image& image = atlas.texture()->image();
  // Index of the slot's top left texel: row times atlas width plus column. Times 4 plus 3 then
  // gives its alpha byte.
  const std::size_t texel = std::size_t(first.rect.y) * std::size_t(image.width) + std::size_t(first.rect.x);
  EXPECT_EQ(image.pixels[texel * 4 + 3], 255);
  // A word's worth of large letters later, nothing has grown or gone in play.
  const int growths = atlas.growth_count(), evictions = atlas.eviction_count();
  for (int i = 0; i < 12; ++i) {
    AtlasSlot more;
    ASSERT_TRUE(atlas.insert(500, 100, coverage.data(), 500, more));
  }
  // The atlas already has its largest height, so a second call must change nothing.
  atlas.grow_ahead();
  EXPECT_EQ(atlas.growth_count(), growths);
  EXPECT_EQ(atlas.eviction_count(), evictions);
  EXPECT_TRUE(atlas.use(first));
  atlas.reset();
}

TEST(GlyphAtlas, AnimatedSizesShareAFewWholePixelBitmapsDrawnToScale) {
  auto font = game_font();
  const std::uint32_t glyph = font->shape("8", 40).glyphs[0].glyph;
  std::set<std::pair<int, int>> places;
  // About 200 sizes are asked for, but only 21 whole ones lie between 40 and 60.
  for (float px = 40.0f; px <= 60.0f; px += 0.1f) {
    GlyphImage g;
    ASSERT_TRUE(font->glyph_image(glyph, px, 0, g));
    places.insert({g.x, g.y});
    // The scale makes up for the rounding: a 50 pixel bitmap drawn for a size of 50.5 would need
    // 1.01.
    EXPECT_NEAR(g.texel_scale * quantised_glyph_size(px), px, 1e-3f);
  }
  EXPECT_LE(places.size(), 21u);  // one bitmap per whole pixel size
}

TEST(GlyphAtlas, AFullAtlasEvictsTheShelvesUnusedForLongestInsteadOfStartingOver) {
  GlyphAtlas& atlas = GlyphAtlas::instance();
  auto font = game_font();
  const std::uint32_t glyph = font->shape("M", 40).glyphs[0].glyph;
  atlas.reset();  // glyphs only: every texel white
  const int resets = atlas.generation();
  const int evictions = atlas.eviction_count();
  // One new large letter a frame until shelves have to go.
  GlyphImage kept;
  const std::uint32_t large[] = {glyph, font->shape("W", 40).glyphs[0].glyph,
                                 font->shape("Q", 40).glyphs[0].glyph};
  // The size goes up by one every three frames, once each letter has had its turn: frames 0 to 2
  // use 150, frames 3 to 5 use 151. Every request is therefore new to the atlas, and 1200 frames
  // are only the upper bound.
  for (int frame = 0; frame < 1200 && atlas.eviction_count() == evictions; ++frame) {
    // Glyphs handed out in the current frame are protected, so shelves can only be given up if the
    // frames move on.
    atlas.begin_frame();
    GlyphImage g;
    ASSERT_TRUE(font->glyph_image(large[frame % 3], 150.0f + float(frame / 3), 0, g));
  }
  // Then other letters at the first size, which take the shelves given up.
  for (const char* letter : {"A", "B", "C", "D", "E", "F"}) {
    atlas.begin_frame();
    GlyphImage g;
    font->glyph_image(font->shape(letter, 40).glyphs[0].glyph, 150.0f, 0, g);
  }
  EXPECT_GT(atlas.eviction_count(), evictions);
  // An unchanged generation proves that room was made by eviction and not by a reset.
  EXPECT_EQ(atlas.generation(), resets);
  EXPECT_LE(atlas.texture()->height(), GlyphAtlas::kMaxHeight);
  // Evicted shelves are cleared to white at zero alpha, as new ones are: glyphs set only their
  // coverage, so text placed there is drawn in its own colour.
  const Image& image = atlas.texture()->image();
  std::size_t off_white = 0;
  // Looks at red, green and blue only, because alpha holds the glyphs' coverage and may have any
  // value.
  for (std::size_t i = 0; i < image.pixels.size(); i += 4)
    off_white += image.pixels[i] != 255 || image.pixels[i + 1] != 255 || image.pixels[i + 2] != 255;
  EXPECT_EQ(off_white, 0u);
  // Within one frame nothing already handed out is taken back, however much is added.
  atlas.begin_frame();
  ASSERT_TRUE(font->glyph_image(glyph, 20, 0, kept));
  // Sixty large glyphs within one frame. Their results are not checked, since only the small
  // glyph's place matters here.
  for (int size = 100; size < 160; ++size) {
    GlyphImage g;
    font->glyph_image(glyph, float(size), 0, g);
  }
  GlyphImage again;
  ASSERT_TRUE(font->glyph_image(glyph, 20, 0, again));
  EXPECT_EQ(again.x, kept.x);
  EXPECT_EQ(again.y, kept.y);
}

TEST(Texture, EditedRowsAreRememberedUntilTheUpload) {
  auto texture = Texture::from_image(Image::filled(16, 64, 0));
  // Starts from a clean record, so that the rows below come from these edits alone.
  texture->clear_dirty_rows();
  texture->edit_rows(10, 5);
  texture->edit_rows(30, 2);
  // dirty_rows gives one range around all edits: rows 10 to 14 and 30 to 31 become 10 to 32, with
  // the end not included.
  EXPECT_EQ(texture->dirty_rows().first, 10);
  EXPECT_EQ(texture->dirty_rows().end, 32);
  texture->clear_dirty_rows();
  EXPECT_TRUE(texture->dirty_rows().empty());
  texture->edit_rows(60, 10);  // clipped to the image
  EXPECT_EQ(texture->dirty_rows().end, 64);
  texture->edit_image();
  EXPECT_EQ(texture->dirty_rows().first, 0);
}

TEST(Texture, EditsFarApartKeepTheirOwnRunsOfRowsAndTouchingOnesJoin) {
  using Rows = std::vector<std::pair<int, int>>;
  // Sorted, so that the test does not depend on the order in which the texture keeps its runs.
  const auto runs = [](const Texture& t) {
    Rows out;
    for (const Texture::DirtyRows r : t.dirty_spans()) out.emplace_back(r.first, r.end);
    std::sort(out.begin(), out.end());
    return out;
  };
  auto texture = Texture::from_image(Image::filled(16, 256, 0));
  texture->clear_dirty_rows();
  texture->edit_rows(10, 5);
  texture->edit_rows(200, 4);
  EXPECT_EQ(runs(*texture), (Rows{{10, 15}, {200, 204}}));
  texture->edit_rows(15, 5);  // touches the first
  EXPECT_EQ(runs(*texture), (Rows{{10, 20}, {200, 204}}));
  // The run at 200 is left out on purpose, as it will have grown by the time the lists are
  // compared.
  Rows expected{{10, 20}};
  // With the two runs already there, these fill all kDirtySpans places.
  for (int i = 0; i < Texture::kDirtySpans - 2; ++i) {
    texture->edit_rows(30 + 10 * i, 2);
    expected.emplace_back(30 + 10 * i, 32 + 10 * i);
  }
  // Rows 190 to 192 lie 8 rows from the run at 200, so the two become 190 to 204, taking in the
  // unedited rows between them.
  texture->edit_rows(190, 2);  // one run too many: it joins the nearest
  expected.emplace_back(190, 204);
  EXPECT_EQ(runs(*texture), expected);
  EXPECT_EQ(texture->dirty_rows().first, 10);
  EXPECT_EQ(texture->dirty_rows().end, 204);
  texture->edit_image();
  EXPECT_EQ(runs(*texture), (Rows{{0, 256}}));
  texture->clear_dirty_rows();
  EXPECT_TRUE(texture->dirty_spans().empty());
}

TEST(BitmapFont, ParsesGlyphsKerningAndScalesWithSize) {
  // A small font of base size 8 with two letters and one kerning pair. One line ends in a carriage
  // return as well, which the parser has to accept.
  const char* fnt =
      "info face=\"Pixel\" size=8 bold=0\n"
      "common lineHeight=10 base=8 scaleW=16 scaleH=8 pages=1\n"
      "page id=0 file=\"pixel.png\"\n"
      "chars count=2\n"
      "char id=65 x=0 y=0 width=5 height=8 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=15\n"
      "char id=86 x=6 y=0 width=5 height=8 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=15\r\n"
      "kerning first=65 second=86 amount=-1\n";
  auto font = BitmapFont::parse(fnt, {Texture::from_image(Image::filled(16, 8, 0xFFFFFFFFu))});
  ASSERT_TRUE(font);
  EXPECT_TRUE(font->has_glyph(U'A'));
  EXPECT_FALSE(font->has_glyph(U'B'));
  // Size 16 is twice the base size: advances of 6 and 6 with a kerning of -1 make 11, doubled to
  // 22.
  EXPECT_FLOAT_EQ(font->measure_width("AV", 16), (6 - 1 + 6) * 2.0f);
  // The kerning still applies across the skipped letter: 6 - 1 + 6 is 11, where 12 would mean that
  // x had broken up the pair.
  EXPECT_FLOAT_EQ(font->measure_width("AxV", 8), 11.0f);  // unknown glyphs take no room
  EXPECT_FLOAT_EQ(font->ascent(16), 16);
  GlyphImage image;
  // A bitmap font takes the character code itself as the glyph number.
  ASSERT_TRUE(font->glyph_image(U'V', 24, 0, image));
  EXPECT_TRUE(image.nearest);
  EXPECT_EQ(image.x, 6);
  // 24 divided by the base size of 8.
  EXPECT_FLOAT_EQ(image.texel_scale, 3);
  EXPECT_FALSE(BitmapFont::parse("info size=8\n", {}));
}

}  // namespace
}  // namespace engine
