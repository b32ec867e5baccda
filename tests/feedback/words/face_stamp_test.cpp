// The plain word's grow from its face stamp: which presentations take it and when they leave
// it, and on Mesa's software rasteriser that the swell strokes no outline after its first
// frame and shows what the faces drawn directly show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/render/glyph_atlas.hpp"
#include "engine/render/image.hpp"
#include "material_canvas.hpp"
#include "words_fixture.hpp"

namespace feedback::words::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

bool outline_faces_shown(const ComboWords& words) {
  for (int i = 0; i < 7; ++i) {
    if (words.faces()[std::size_t(i)]->is_visible()) return true;
  }
  return false;
}

TEST(FaceStamp, APlainWordGrowsInFromOneStampAndSettlesIntoItsFaces) {
  WordsFixture f;
  f.view.set_look(1);
  f.words->present("Clever!", "Combo ×3", 2, PRIORITY_SOLUTION);
  FaceStamp& stamp = *f.words->face_stamp();
  // The pose of the presentation itself is drawn as before; the grow's frames take the stamp.
  EXPECT_FALSE(stamp.is_visible());
  EXPECT_TRUE(outline_faces_shown(*f.words));
  f.step(kFrame);
  ASSERT_TRUE(stamp.is_visible());
  EXPECT_FALSE(outline_faces_shown(*f.words));
  EXPECT_TRUE(f.words->faces()[7]->is_visible());
  EXPECT_TRUE(stamp.made_for(1.0f));  // the headless tree draws at one pixel a unit
  for (std::size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const engine::Label& own = *stamp.faces()[i];
    const engine::Label& face = *f.words->faces()[i];
    EXPECT_TRUE(own.is_visible());
    EXPECT_EQ(own.get_text(), face.get_text());
    EXPECT_FLOAT_EQ(own.get_font_size(), face.get_font_size());
    EXPECT_FLOAT_EQ(own.get_outline_size(), face.get_outline_size());
    EXPECT_EQ(own.get_font_color(), face.get_font_color());
    EXPECT_EQ(own.get_position(), face.get_position());
  }
  EXPECT_FALSE(stamp.faces()[7]->is_visible());
  // Settled, the faces draw directly again.
  f.run(0.3);
  EXPECT_FALSE(stamp.is_visible());
  for (engine::Label* face : f.words->faces()) EXPECT_TRUE(face->is_visible());
}

TEST(FaceStamp, StagedFlatAndStillWordsNeverTakeIt) {
  struct Case {
    const char* name;
    int look;
    bool reduced;
    bool staged;
  };
  for (const Case& c : {Case{"staged two-line word", 1, false, true},
                        Case{"pencil's single ink", PENCIL_LOOK, false, false},
                        Case{"retro's pixel word", RETRO_LOOK, false, false},
                        Case{"reduced motion", 1, true, false}}) {
    SCOPED_TRACE(c.name);
    WordsFixture f;
    f.view.set_look(c.look);
    f.view.reduced = c.reduced;
    if (c.staged) {
      f.words->present("Doppelt!", "", 2, PRIORITY_SOLUTION, {2, 3}, false, 2);
    } else {
      f.words->present("Clever!", "", 2, PRIORITY_SOLUTION);
    }
    for (int frame = 0; frame < 20; ++frame) {
      f.step(kFrame);
      ASSERT_FALSE(f.words->face_stamp()->is_visible()) << "frame " << frame;
    }
  }
}

int mean_difference_x100(const engine::Image& a, const engine::Image& b, int* over) {
  long long total = 0;
  *over = 0;
  for (std::size_t i = 0; i + 3 < a.pixels.size(); i += 4) {
    int d = 0;
    for (int k = 0; k < 3; ++k)
      d = std::max(d, std::abs(int(a.pixels[i + k]) - int(b.pixels[i + k])));
    total += d;
    if (d > 64) ++*over;
  }
  return int(total * 100 / (long long)(a.pixels.size() / 4));
}

TEST(FaceStamp, TheSwellStrokesNoOutlineAfterItsFirstFrameAndShowsWhatTheFacesShow) {
  if (plinvor_test::shared_canvas_renderer() == nullptr) GTEST_SKIP() << "no GL context";
  constexpr int kW = 680, kH = 560;
  const engine::Color ground(0.78f, 0.87f, 0.90f, 1.0f);
  WordsFixture f;
  f.view.set_look(1);
  f.words->present("Clever!", "", 2, PRIORITY_SOLUTION);
  engine::Node& root = *f.tree.get_root();
  plinvor_test::render_offscreen(root, kW, kH, ground);
  f.step(kFrame);
  plinvor_test::render_offscreen(root, kW, kH, ground);  // the stamp is made here
  // Directly, each size of the swell strokes the word's six letters in three outlines and
  // fills them; from the stamp only the front face's fills are rasterised.
  const int before = engine::GlyphAtlas::instance().insertion_count();
  constexpr int kSwellFrames = 11;  // of its 0.23 s
  for (int frame = 0; frame < kSwellFrames; ++frame) {
    f.step(kFrame);
    plinvor_test::render_offscreen(root, kW, kH, ground);
  }
  EXPECT_LE(engine::GlyphAtlas::instance().insertion_count() - before, 6 * kSwellFrames);

  // Mid-swell, the stamp against the faces drawn directly: the same word, apart from the
  // edges' antialiasing at another sampling.
  WordsFixture g;
  g.view.set_look(1);
  g.words->present("Clever!", "", 2, PRIORITY_SOLUTION);
  for (int frame = 0; frame < 6; ++frame) g.step(kFrame);
  ASSERT_TRUE(g.words->face_stamp()->is_visible());
  engine::Node& other = *g.tree.get_root();
  plinvor_test::render_offscreen(other, kW, kH, ground);
  const engine::Image stamped = plinvor_test::render_offscreen(other, kW, kH, ground);
  g.words->face_stamp()->hide();
  for (int i = 0; i < 7; ++i) g.words->faces()[std::size_t(i)]->show();
  const engine::Image direct = plinvor_test::render_offscreen(other, kW, kH, ground);
  int over = 0;
  const int mean = mean_difference_x100(stamped, direct, &over);
  // Both show the word: far from the bare ground over all the pixels it covers.
  g.words->hide_combo_popup();
  const engine::Image bare = plinvor_test::render_offscreen(other, kW, kH, ground);
  int inked = 0;
  EXPECT_GT(mean_difference_x100(stamped, bare, &inked), 500);
  EXPECT_LT(mean, 50) << "mean difference in hundredths of a level";
  EXPECT_LT(over * 20, inked) << over << " of " << inked << " inked pixels off by a quarter";
}

}  // namespace
}  // namespace feedback::words::testing
