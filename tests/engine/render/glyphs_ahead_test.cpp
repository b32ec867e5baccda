// Glyphs made ahead for a label are the ones its drawing uses: the frame that first shows the
// text strokes nothing, and a plan finished before the atlas lost glyphs makes them again.

#include <gtest/gtest.h>

#include "engine/render/canvas_batcher.hpp"
#include "engine/render/canvas_collector.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/glyph_atlas.hpp"
#include "engine/render/glyphs_ahead.hpp"
#include "engine/render/label.hpp"

namespace engine {
namespace {

// Glyphs the atlas takes in while the tree is collected.
int glyphs_stroked_drawing(Node& root) {
  const int before = GlyphAtlas::instance().insertion_count();
  CanvasBatcher batcher;
  collect_canvas(root, batcher);
  return GlyphAtlas::instance().insertion_count() - before;
}

TEST(GlyphsAhead, TheGlyphsALabelDrawsAreInTheAtlasBeforeItShowsThem) {
  struct Case {
    const char* what;
    bool uppercase;
    float outline, shadow_outline, scale;
  };
  const Case cases[] = {
      {"flat, at its own size", false, 0, 0, 1.0f},
      {"outlined shadow, scaled up", false, 0, 8, 1.3f},
      {"outline and shadow outline, upper case", true, 3, 8, 0.75f},
  };
  const std::string text = "Punktejäger · 0123456789×";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GlyphAtlas::instance().reset();
    Node2D root;
    root.set_scale({c.scale, c.scale});
    auto* label = root.make_child<Label>();
    label->set_font_size(25);
    label->set_uppercase(c.uppercase);
    label->set_outline(c.outline, {0, 0, 0, 1});
    label->set_shadow({0, 0, 0, 0.4f}, {0, 5}, c.shadow_outline);

    GlyphsAhead ahead;
    ahead.add(*label, text);
    ASSERT_GT(ahead.planned(), 0u);
    // A few glyphs a step, never more.
    for (int before = GlyphAtlas::instance().insertion_count(); !ahead.step(4);) {
      const int now = GlyphAtlas::instance().insertion_count();
      EXPECT_LE(now - before, 4);
      before = now;
    }
    EXPECT_TRUE(ahead.step(4)) << "finished, nothing to make again";

    label->set_text(text);
    EXPECT_EQ(glyphs_stroked_drawing(root), 0);
  }
}

TEST(GlyphsAhead, AFinishedPlanMakesItsGlyphsAgainOnceTheAtlasLostThem) {
  GlyphAtlas::instance().reset();
  Node2D root;
  auto* label = root.make_child<Label>();
  label->set_shadow({0, 0, 0, 0.4f}, {0, 5}, 8);
  GlyphsAhead ahead;
  ahead.add(*label, "Erfolg freigeschaltet");
  while (!ahead.step(100)) {
  }
  GlyphAtlas::instance().reset();
  EXPECT_FALSE(ahead.step(1)) << "one glyph made, more to come";
  while (!ahead.step(100)) {
  }
  label->set_text("Erfolg freigeschaltet");
  EXPECT_EQ(glyphs_stroked_drawing(root), 0);
  GlyphAtlas::instance().reset();
}

}  // namespace
}  // namespace engine
