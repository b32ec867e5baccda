// The reward lettering: one feedback font per look family, the stacked faces and the flat looks'
// single face, and the ornament burst with its motif tokens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <variant>

#include "engine/render/draw_commands.hpp"
#include "engine/render/texture.hpp"
#include "words_fixture.hpp"

namespace feedback::words::testing {
namespace {

// The tests reach the lettering in two ways. Through WordsFixture, a look set on the view takes
// effect at the next font request or presentation, so the look is set first and the word presented
// after it. The burst, motif, token and hover rules are called directly with hand-made inputs,
// without a presentation. Fonts are counted as a difference from a starting count, which leaves
// out any built before the test began.
TEST(RewardLettering, LooksOfOneFamilyShareOneFont) {
  WordsFixture f;
  RewardLettering& lettering = f.words->lettering();
  const int before = lettering.built_fonts();
  f.view.set_look(4);  // Opal and Chrome are both optical
  const auto opal = lettering.feedback_font();
  f.view.set_look(5);
  EXPECT_EQ(lettering.feedback_font(), opal);
  EXPECT_EQ(lettering.built_fonts(), before + 1);
  f.view.set_look(1);
  EXPECT_NE(lettering.feedback_font(), opal);
  EXPECT_EQ(lettering.built_fonts(), before + 2);
  EXPECT_FLOAT_EQ(family_style("optical").slant, -0.10f);
  EXPECT_FLOAT_EQ(family_style("plush").embolden, 1.8f);
}

TEST(RewardLettering, RaisedLooksStackEightFacesAndThePencilLookShowsOneInk) {
  WordsFixture f;
  f.view.set_look(1);
  f.words->present("Sauber!", "", 1, PRIORITY_PRAISE);
  for (engine::Label* face : f.words->faces()) EXPECT_TRUE(face->is_visible());
  EXPECT_EQ(f.words->faces()[0]->get_position(), engine::Vector2(0, 5));
  EXPECT_FLOAT_EQ(f.words->faces()[0]->get_outline_size(), 20.0f);
  EXPECT_NE(f.words->faces()[7]->get_material(), nullptr);
  f.view.set_look(PENCIL_LOOK);
  // The same fixture goes from a raised look to a flat one, so this also checks that the seven
  // back faces and the front face's material do not stay behind from the first word. A second word
  // of equal priority replaces the first at once.
  f.words->present("Sauber!", "", 1, PRIORITY_PRAISE);
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(f.words->faces()[std::size_t(i)]->is_visible());
  engine::Label& front = *f.words->faces()[7];
  EXPECT_TRUE(front.is_visible());
  EXPECT_EQ(front.get_material(), nullptr);
  const themes::RewardColors colors = f.words->lettering().reward_colors();
  EXPECT_EQ(front.get_font_color(), colors.edge);
  EXPECT_FLOAT_EQ(front.get_outline_size(), 9.0f);
}

// Only the last argument differs between the small and the large burst. Going from 0 to 5 doubles
// the amount from 10 to 20, lengthens the life from 0.69 to 0.83, widens the reach from 149 to 173
// and moves the highlight away from the top colour.
TEST(RewardOrnamentsBurst, TiersAndPalettesSetTheBurst) {
  themes::RewardColors colors;
  colors.top = engine::Color::hex_rgb(0xFFF4D0);
  colors.bottom = engine::Color::hex_rgb(0xE0552A);
  const OrnamentBurst small = ornament_burst(colors, 0, 0);
  EXPECT_EQ(small.amount, 10);
  EXPECT_NEAR(small.life, 0.69, 1e-9);
  EXPECT_FLOAT_EQ(small.reach, 149.0f);
  EXPECT_EQ(small.highlight, colors.top);
  const OrnamentBurst large = ornament_burst(colors, 0, 5);
  EXPECT_EQ(large.amount, 20);
  EXPECT_NEAR(large.life, 0.83, 1e-9);
  EXPECT_FLOAT_EQ(large.reach, 173.0f);
  EXPECT_NE(large.highlight, colors.top);
  // A grey body keeps the face colour as highlight at every tier.
  colors.bottom = engine::Color::hex_rgb(0x808080);
  EXPECT_EQ(ornament_burst(colors, 0, 3).highlight, colors.top);
}

TEST(RewardOrnamentsBurst, ReducedMotionShowsNoOrnamentAndStagedWordsHideThem) {
  WordsFixture f;
  f.view.set_look(1);
  f.view.reduced = true;
  f.words->present("Sauber!", "", 2, PRIORITY_PRAISE);
  // Under reduced motion the node exists all the same, so callers find it hidden rather than null.
  ASSERT_NE(f.words->ornaments(), nullptr);
  EXPECT_FALSE(f.words->ornaments()->is_visible());
  f.view.reduced = false;
  f.words->present("Sauber!", "", 2, PRIORITY_PRAISE);
  EXPECT_TRUE(f.words->ornaments()->is_visible());
  EXPECT_EQ(f.words->ornaments()->amount(), 15);
  f.view.set_look(-1);
  // The burst from the word before is still visible here, so the staged word has to hide it, not
  // merely refrain from starting one.
  f.clear(0, 1, 1);
  EXPECT_FALSE(f.words->ornaments()->is_visible());
  // A round reset right after a burst leaves no ornament, and none that keeps updating.
  f.view.set_look(1);
  f.words->present("Sauber!", "", 2, PRIORITY_PRAISE);
  // Checked before the reset, because otherwise the last expectation would also pass for a burst
  // that never ran.
  ASSERT_TRUE(f.words->ornaments()->is_processing());
  f.words->round_reset();
  EXPECT_FALSE(f.words->ornaments()->is_visible());
  EXPECT_FALSE(f.words->ornaments()->is_processing());
}

TEST(RewardOrnamentsBurst, EveryMotifDrawsItsToken) {
  for (int kind = 0; kind < 8; ++kind) {
    // A fresh canvas for each kind, so that commands left by an earlier token cannot pass for this
    // one's.
    RewardOrnaments canvas;
    draw_token(canvas, kind, 6.0f, {1, 0.5f, 0.2f, 1}, {1, 1, 1, 1});
    EXPECT_FALSE(canvas.draw_commands().empty()) << kind;
  }
  // The motif is not the look's index: look 14 maps to 7, look 5 to 4 and look 7 to 5. Results
  // stay within the kinds 0 to 7 drawn above.
  EXPECT_EQ(reward_motif(14, themes::BOARD_LOOKS[14]), 7);
  EXPECT_EQ(reward_motif(2, themes::BOARD_LOOKS[2]), 2);
  EXPECT_EQ(reward_motif(5, themes::BOARD_LOOKS[5]), 4);
  EXPECT_EQ(reward_motif(7, themes::BOARD_LOOKS[7]), 5);
  EXPECT_EQ(reward_motif(0, themes::BOARD_LOOKS[0]), 0);
}

// With green at 0.80 the bound is 0.80 × 1.15 = 0.92. Red at 0.93 takes the pink star, while 0.92,
// exactly on the bound, keeps the plain one. Blue is the same in both tints, so red alone decides.
TEST(RewardOrnamentsBurst, ThePlushTokenIsTheStarPinkOnAReddishTint) {
  struct Case {
    engine::Color tint;
    const char* picture;
  };
  // Red just above and at 1.15 times green, and a cool tint.
  const Case cases[] = {{{0.93f, 0.80f, 0.9f, 1}, "star-pink"},
                        {{0.92f, 0.80f, 0.9f, 1}, "star"},
                        {{0.4f, 0.7f, 1.0f, 1}, "star"}};
  const auto star = engine::load_texture("themes/pluesch/assets/star.webp", true);
  const auto pink = engine::load_texture("themes/pluesch/assets/star-pink.webp", true);
  // Placeholders are ruled out first, since the check below tells the two pictures apart only by
  // their texture handles.
  ASSERT_FALSE(star->is_placeholder() || pink->is_placeholder());
  for (const Case& c : cases) {
    RewardOrnaments canvas;
    draw_token(canvas, 1, 6.0f, c.tint, {0.2f, 0.3f, 0.4f, 0.6f});
    ASSERT_EQ(canvas.draw_commands().size(), 1u) << c.picture;
    const auto* quad = std::get_if<engine::TextureRectCommand>(&canvas.draw_commands()[0].body);
    ASSERT_NE(quad, nullptr) << c.picture;
    // The string_view compares the characters; comparing the bare pointers would depend on whether
    // equal literals share storage.
    EXPECT_EQ(quad->texture, std::string_view(c.picture) == "star" ? star : pink) << c.picture;
    // The square of side 2s about the origin, white at the shine's alpha.
    EXPECT_EQ(quad->rect, engine::Rect2({-6, -6}, {12, 12}));
    EXPECT_EQ(quad->modulate, engine::Color(1, 1, 1, 0.6f));
  }
}

}  // namespace
}  // namespace feedback::words::testing

namespace feedback::words::testing {
namespace {

TEST(ClearHover, TheTilesOfTheLinesAHeldPieceWouldCompleteHopInAWave) {
  // Row 0 and column 0 would be completed; the piece's own preview cells (0 and 1) are empty.
  std::array<bool, 64> occupied{};
  // Cells are numbered row * 8 + column. Row 0 gives 0 to 7 and column 0 gives 8 to 56, starting
  // at row 1 so that the shared corner is listed once. Of these 15 cells, 0 and 1 are left empty,
  // which leaves the 13 expected below.
  std::vector<int> highlights;
  for (int i = 0; i < 8; ++i) highlights.push_back(i);
  for (int r = 1; r < 8; ++r) highlights.push_back(r * 8);
  for (const int i : highlights) occupied[std::size_t(i)] = i > 1;
  HoverInput held{true, true, false, false, false};
  const std::vector<int> cells = hover_cells(held, highlights, occupied);
  EXPECT_EQ(cells.size(), 13u);
  EXPECT_EQ(std::count(cells.begin(), cells.end(), 0), 0);
  EXPECT_EQ(std::count(cells.begin(), cells.end(), 56), 1);
  // Each of these differs from `held` in exactly one field, so every flag is shown to stop the hop
  // on its own.
  for (HoverInput off : {HoverInput{false, true, false, false, false},
                         HoverInput{true, false, false, false, false},
                         HoverInput{true, true, true, false, false},
                         HoverInput{true, true, false, true, false},
                         HoverInput{true, true, false, false, true}}) {
    EXPECT_TRUE(hover_cells(off, highlights, occupied).empty());
  }
  // Up for half of a period of 2π / 6.8 s, at rest for the other half; a cell further along
  // the diagonal starts later.
  const double period = 2 * 3.14159265358979 / 6.8;
  // The period is about 0.924 s. A quarter of it, 0.231 s, is the top of the hop at the full
  // amplitude of 9, and three quarters falls in the resting half, where the hop is 0 and never
  // negative.
  EXPECT_NEAR(hover_hop(period / 4, 0, 9.0f), 9.0f, 1e-4);
  EXPECT_FLOAT_EQ(hover_hop(period * 0.75, 0, 9.0f), 0.0f);
  // Cell 9 is row 1, column 1, further along the diagonal than cell 0, so it is still short of its
  // top when cell 0 reaches it.
  EXPECT_LT(hover_hop(period / 4, 9, 9.0f), hover_hop(period / 4, 0, 9.0f));
  EXPECT_FLOAT_EQ(hover_amplitude(true, false), 3.0f);
  EXPECT_FLOAT_EQ(hover_amplitude(false, true), 5.0f);
}

}  // namespace
}  // namespace feedback::words::testing
