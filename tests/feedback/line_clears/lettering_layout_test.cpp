// The clear lettering's rules as numbers: which texts it can set, how a word is laid out and
// scaled, how the combo text splits, the lettering's clock, and the static pose.
#include <gtest/gtest.h>

#include <string>

#include "feedback/line_clears/lettering/lettering_layout.hpp"
#include "feedback/line_clears/lettering/lettering_timeline.hpp"

namespace line_clears {
namespace {

TEST(LetteringLayout, SupportsTheClearWordsOfEveryLanguageButNoLetterOutsideTheTables) {
  const struct {
    const char* text;
    bool supported;
  } cases[] = {{"Gut!", false},        {"Doppelt!", true},   {"¡Buen encaje!", true},
               {"Bien placé !", true}, {"Combo 1", true},    {"Combo 9999", true},
               {"Vierfach!", false},   {"Fünffach!", false}, {"Perfetto incastro!", true},
               {"\xC3", false}};  // a cut-off sequence
  for (const auto& c : cases) EXPECT_EQ(supports(c.text), c.supported) << c.text;
}

TEST(LetteringLayout, AWordRestsAtItsBaseScaleUnlessItWouldBeWiderThanTheLimit) {
  const WordLayout wide = lay_out_word("Perfetto incastro!", lettering_style(true));
  ASSERT_GT(wide.width * 1.0f, 472.0f);
  EXPECT_FLOAT_EQ(wide.width * type_scale_for(wide.width, 1.0f, 472.0f), 472.0f);
  const WordLayout short_word = lay_out_word("Sauber!", lettering_style(true));
  EXPECT_FLOAT_EQ(type_scale_for(short_word.width, 1.0f, 472.0f), 1.0f);
  EXPECT_FLOAT_EQ(type_scale_for(0.0f, 1.0f, 0.5f), 0.5f);  // an empty word does not divide by zero
}

TEST(LetteringLayout, EveryLetterAdvancesByItsInkWidthAndTheStylesTracking) {
  // The single-line space is 89 pixels wide: an advance of (89 - 48 + 3.6) / 2, so the space
  // before "!" in "Bien placé !" keeps its width.
  const WordLayout line = lay_out_word("Bien placé !", lettering_style(true));
  ASSERT_EQ(line.cells.size(), 12u);
  EXPECT_TRUE(line.missing.empty());
  EXPECT_NEAR(line.rest[11] - line.rest[10], (89.0f - 48.0f + 3.6f) / 2.0f, 1e-4f);
  EXPECT_EQ(line.cells[9].width, 141);  // "é" by its code point
  float pen = 0.0f;
  for (std::size_t i = 0; i < line.cells.size(); ++i) {
    EXPECT_FLOAT_EQ(line.rest[i], pen) << i;
    pen += letter_advance(float(line.cells[i].width), 24.0f, 3.6f);
  }
  EXPECT_FLOAT_EQ(line.width, pen);
  // The main atlas: 38-pixel margins and tracking 6.3.
  const WordLayout main = lay_out_word("A", lettering_style(false));
  EXPECT_FLOAT_EQ(main.width, (200.0f - 76.0f + 6.3f) / 2.0f);
}

TEST(LetteringLayout, ACharacterWithoutACellIsLeftOutAndNamed) {
  const WordLayout layout = lay_out_word("Gut!", lettering_style(false));
  ASSERT_EQ(layout.missing.size(), 1u);
  EXPECT_EQ(layout.missing[0], U'G');
  EXPECT_EQ(layout.cells.size(), 3u);
  EXPECT_FLOAT_EQ(layout.rest[0], 0.0f);  // "u" takes the first place
}

TEST(LetteringTimeline, ComboTextSplitsIntoWordAndNumberOnlyAtATrailingWholeNumber) {
  const struct {
    const char* text;
    const char* word;
    const char* number;
  } cases[] = {{"Combo 12", "Combo", "12"},
               {"Combo 9999", "Combo", "9999"},
               {"Combo", "Combo", ""},
               {"Combo x", "Combo x", ""},
               {"Combo ", "Combo ", ""},
               {" 12", " 12", ""},
               {"Super Combo 3", "Super Combo", "3"},
               {"Combo -3", "Combo -3", ""}};
  for (const auto& c : cases) {
    const ComboCaption parts = split_combo_caption(c.text);
    EXPECT_EQ(parts.word, c.word) << c.text;
    EXPECT_EQ(parts.number, c.number) << c.text;
  }
}

TEST(LetteringTimeline,
     OneLineAndTwoLinesHaveTheirOwnEndAndBonusAndAnyOtherCountIsAOneLineWithALateBonus) {
  const struct {
    int lines;
    double lifetime, bonus;
  } cases[] = {{1, 1.69, 0.94}, {2, 2.18, 1.20}, {3, 1.69, 1.20}, {0, 1.69, 1.20}, {8, 1.69, 1.20}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(lifetime(c.lines), c.lifetime) << c.lines;
    EXPECT_DOUBLE_EQ(bonus_delay(c.lines), c.bonus) << c.lines;
  }
  EXPECT_NEAR(lettering_times(1, 0.21f, false).title_elapsed, 0.0f, 1e-6f);
  EXPECT_NEAR(lettering_times(2, 0.54f, false).title_elapsed, 0.0f, 1e-6f);
  EXPECT_NEAR(lettering_times(3, 0.21f, false).title_elapsed, 0.0f, 1e-6f);  // timed as one line
}

TEST(LetteringTimeline, ReducedMotionPosesAtRestWithTheSameFades) {
  for (const float age : {0.0f, 1.0f, 1.5f, 2.1f}) {
    const LetteringTimes still = lettering_times(2, age, true),
                         moving = lettering_times(2, age, false);
    EXPECT_FLOAT_EQ(still.title_elapsed, 1.0f);
    EXPECT_FLOAT_EQ(still.combo_elapsed, 1.0f);
    EXPECT_FLOAT_EQ(still.lift, 0.0f);
    EXPECT_FLOAT_EQ(still.number_turn, 0.0f);
    EXPECT_FLOAT_EQ(still.title_fade, moving.title_fade) << age;
    EXPECT_FLOAT_EQ(still.combo_fade, moving.combo_fade) << age;
  }
  const WordPose pose = word_pose(1.2f, 1.0f, 0.4f, 28.0f, false, true);
  EXPECT_FLOAT_EQ(glint_position(pose, {100, 50}, 0.38f, 200.0f), -2000.0f);
  EXPECT_FLOAT_EQ(pose.side_depth, 1.0f);
  EXPECT_FLOAT_EQ(pose.scale, 1.2f);  // no shrink while fading in the static pose
  EXPECT_FLOAT_EQ(pose.y, 28.0f);
  // The letters rest at their pen position, tilt and baseline, fading with the word.
  const LetterPose letter = letter_pose(2, 40.0f, 100.0f, 1.0f, 0.4f, false, false);
  EXPECT_FLOAT_EQ(letter.position.x, 40.0f - 50.0f);
  EXPECT_FLOAT_EQ(letter.position.y, LETTER_BASELINE[2]);
  EXPECT_FLOAT_EQ(letter.rotation, LETTER_TILT[2]);
  EXPECT_FLOAT_EQ(letter.opacity, 0.6f);
}

TEST(LetteringLayout, TheGlintCrossesTheWordFromSixtyUnitsBeforeItToSixtyPastIt) {
  const Vector2 origin{100.0f, 50.0f};
  const float base = origin.x + 0.38f * origin.y;
  EXPECT_FLOAT_EQ(glint_position(word_pose(1, 0.26f, 0, 0, false, false), origin, 0.38f, 150),
                  base - 210.0f);
  EXPECT_FLOAT_EQ(glint_position(word_pose(1, 0.79f, 0, 0, false, false), origin, 0.38f, 150),
                  base + 210.0f);
  // A letter before its entrance is invisible and still 14 units left, 24 below its place.
  const LetterPose early = letter_pose(0, 0.0f, 0.0f, -0.1f, 0.0f, false, false);
  EXPECT_FLOAT_EQ(early.opacity, 0.0f);
  EXPECT_FLOAT_EQ(early.position.x, -14.0f);
  EXPECT_FLOAT_EQ(early.position.y, LETTER_BASELINE[0] + 24.0f);
}

}  // namespace
}  // namespace line_clears
