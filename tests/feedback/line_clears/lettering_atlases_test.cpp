// The lettering atlases: a word set after the renderer let an atlas's pixels go does not read
// the atlas file again, whether the warm-up or the first word loaded it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "feedback/apricot_glyph_metrics.hpp"
#include "feedback/chrome_glyph_metrics.hpp"
#include "feedback/line_clears/lettering/caption.hpp"
#include "feedback/line_clears/lettering/lettering_atlases.hpp"

namespace line_clears {
namespace {

TEST(LetteringAtlases, ANewWordAfterTheUploadFindsItsInkWithoutDecodingTheAtlasAgain) {
  const struct {
    bool warmed;
    bool single;
    const char* word;
  } cases[] = {{false, false, "Perfetto incastro!"},
               {false, true, "Bien placé !"},
               {true, false, "¡Buen encaje!"},
               {true, true, "Perfetto incastro!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    const LetteringAtlas which = c.single ? LetteringAtlas::SingleLine : LetteringAtlas::Main;
    if (c.warmed) warm_lettering_atlases({&which, 1});
    const std::shared_ptr<engine::Texture> atlas = lettering_atlas(lettering_style(c.single));
    ASSERT_FALSE(atlas->is_placeholder());
    // What an upload does to a loaded picture.
    atlas->drop_pixels();
    ASSERT_FALSE(atlas->holds_pixels());
    Caption caption;
    ASSERT_GT(caption.set_caption(c.word, 1.0f, 472.0f, c.single), 10);
    EXPECT_FALSE(atlas->holds_pixels());
    EXPECT_EQ(caption.glyph(0).atlas, atlas);
    // Every letter shows its ink, inside its cell; the space has none.
    for (int i = 0; i < caption.letter_count(); ++i) {
      const Glyph& glyph = caption.glyph(i);
      EXPECT_TRUE(glyph.region.encloses(glyph.drawn)) << i;
    }
    EXPECT_GT(caption.glyph(0).drawn.get_area(), 0.0f);
  }
}

// The atlases that give some words their letters: every cell's ink is known once the atlas is
// taken, warmed or not, so a letter put in after the upload decodes nothing.
TEST(LetteringAtlases, TheChromeAndApricotLettersAreFoundWithoutDecodingTheirAtlasAgain) {
  const struct {
    LetteringAtlas which;
    feedback::GlyphTable cells;
    bool warmed;
  } cases[] = {
      {LetteringAtlas::Chrome, feedback::chrome_glyph_metrics::GLYPHS, false},
      {LetteringAtlas::Chrome, feedback::chrome_glyph_metrics::GLYPHS, true},
      {LetteringAtlas::ApricotExtras, feedback::apricot_glyph_metrics::GLYPHS, false},
      {LetteringAtlas::ApricotExtras, feedback::apricot_glyph_metrics::GLYPHS, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.which) * 2 + int(c.warmed));
    if (c.warmed) warm_lettering_atlases({&c.which, 1});
    const std::shared_ptr<engine::Texture> atlas = lettering_atlas(c.which);
    ASSERT_FALSE(atlas->is_placeholder());
    atlas->drop_pixels();
    ASSERT_FALSE(atlas->holds_pixels());
    Caption caption;
    ASSERT_GT(caption.set_caption("AAAAAAAA", 1.0f, 472.0f, false), 0);
    for (int i = 0; i < caption.letter_count() && i < int(c.cells.size()); ++i) {
      caption.replace_glyph(i, atlas, c.cells[std::size_t(i)].region);
      const Glyph& glyph = caption.glyph(i);
      EXPECT_TRUE(glyph.region.encloses(glyph.drawn)) << i;
      EXPECT_GT(glyph.drawn.get_area(), 0.0f) << i;
    }
    EXPECT_FALSE(atlas->holds_pixels());
  }
}

// An atlas warmed for a look that is left before a word takes it goes, decoded or still on its
// way: a round started in a chrome look kept the chrome letters' atlas, 7.9 MB, for good.
TEST(LetteringAtlases, OneWarmedForALookLeftGoesUntaken) {
  const LetteringAtlas chrome_look[] = {LetteringAtlas::Main, LetteringAtlas::Chrome};
  const LetteringAtlas plain_look[] = {LetteringAtlas::Main};
  warm_lettering_atlases(chrome_look);
  // The very picture the worker decodes: held here, the cache gives it the worker too.
  std::shared_ptr<engine::Texture> held =
      engine::load_texture(feedback::chrome_glyph_metrics::ATLAS);
  const std::weak_ptr<engine::Texture> decoded = held;
  warm_lettering_atlases(plain_look);
  held.reset();
  // The worker lets go when its decode ends: seconds on a loaded machine under a sanitizer.
  for (int i = 0; i < 3000 && !decoded.expired(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(decoded.expired());
  EXPECT_FALSE(lettering_atlas(LetteringAtlas::Chrome)->is_placeholder());  // loaded when asked
}

}  // namespace
}  // namespace line_clears
