// The lettering atlases: a word set after the renderer let an atlas's pixels go does not read
// the atlas file again, whether the round's warm-up or the first word loaded it.
#include <gtest/gtest.h>

#include <memory>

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
    if (c.warmed) warm_lettering_atlases();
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

}  // namespace
}  // namespace line_clears
