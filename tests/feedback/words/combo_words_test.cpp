// The combo popup's router, the word presentation with its gates and holds, the staged combo
// counter and the multiplier badge, and the score flights kept clear of captions.
#include <gtest/gtest.h>

#include "themes/art/retro-handheld/lcd_font.hpp"
#include "words_fixture.hpp"

namespace feedback::words::testing {
namespace {

constexpr int kApricot = 2;
constexpr int kNeon = 1;

enum class Answer { Celebration, Nothing, Lettering, Effect, Word };

struct RouteCase {
  const char* name;
  int look;  // -1 the toybox look, -2 its dark edition
  bool reduced;
  bool celebrating;
  int previous, combo, lines;
  Answer answer;
  double returned;  // -2: the effect's own delay
};

TEST(ComboWordsRouter, EachClearGetsTheOnePresentationItsLookAndSettingsCallFor) {
  const RouteCase cases[] = {
      {"milestone 5 celebrates", kNeon, false, false, 4, 5, 1, Answer::Celebration, -1.0},
      {"combo 6 during the celebration", kNeon, false, true, 5, 6, 1, Answer::Nothing, -1.0},
      {"apricot one line letters", kApricot, false, false, 1, 2, 1, Answer::Lettering, 0.94},
      {"apricot three lines plays its effect", kApricot, false, false, 1, 2, 3, Answer::Effect,
       -2.0},
      {"apricot reduced two lines letters", kApricot, true, false, 1, 2, 2, Answer::Lettering,
       1.20},
      {"apricot reduced three lines gets the word", kApricot, true, false, 1, 2, 3, Answer::Word,
       -1.0},
      {"neon reduced gets the word", kNeon, true, false, 0, 1, 2, Answer::Word, -1.0},
      {"neon plays its effect", kNeon, false, false, 0, 1, 2, Answer::Effect, -2.0},
      {"toybox gets the word", -1, false, false, 2, 3, 2, Answer::Word, -1.0},
      {"dark graphit gets the word", -2, false, false, 0, 1, 1, Answer::Word, -1.0},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.name);
    WordsFixture f;
    f.view.set_look(c.look < 0 ? -1 : c.look);
    if (c.look == -2) f.view.record = themes::DARK_GRAPHITE_LOOK;
    f.view.reduced = c.reduced;
    f.rewards->running = c.celebrating;
    const double returned = f.clear(c.previous, c.combo, c.lines);
    EXPECT_DOUBLE_EQ(returned, c.returned < -1.5 ? f.effects->delay : c.returned);
    const bool lettering = f.words->clear_lettering() != nullptr &&
                           f.words->clear_lettering()->is_playing();
    EXPECT_EQ(!f.rewards->calls.empty(), c.answer == Answer::Celebration);
    EXPECT_EQ(lettering, c.answer == Answer::Lettering);
    EXPECT_EQ(f.effects->plays > 0, c.answer == Answer::Effect);
    EXPECT_EQ(f.words->popup_visible(), c.answer == Answer::Word);
    if (c.answer == Answer::Word) {
      EXPECT_TRUE(f.words->staged());
      EXPECT_TRUE(f.words->line_title()->is_visible());
    }
    // A milestone shows its level at once; every other clear holds the old one unless motion
    // is reduced.
    const int held = c.answer == Answer::Celebration || c.reduced ? c.combo : c.previous;
    EXPECT_EQ(f.words->shown_combo(), held);
  }
}

TEST(ComboWordsRouter, TheStagedCounterHoldsTheBadgeForTheRevealOfItsLook) {
  for (const double reveal : {CLEAR_NUMBER_DELAY, TOYBOX_COMBO_REVEAL}) {
    WordsFixture f;
    f.view.set_look(-1);
    f.clear(3, 4, 1, reveal);
    f.run(reveal - 0.02);
    EXPECT_EQ(f.words->shown_combo(), 3) << reveal;
    f.run(0.04);
    EXPECT_EQ(f.words->shown_combo(), 4) << reveal;
  }
}

TEST(ComboWordsPresenter, AStagedOneLineWordFollowsItsTimeline) {
  WordsFixture f;
  f.view.set_look(-1);
  f.view.record = themes::DARK_GRAPHITE_LOOK;
  const long long start = f.words->now_ms();
  // The group that fades the popup shows only with it: shown empty, it would still be drawn.
  EXPECT_FALSE(f.words->popup_group()->is_visible());
  f.clear(0, 1, 1);
  ASSERT_TRUE(f.words->popup_visible());
  EXPECT_TRUE(f.words->popup_group()->is_visible());
  EXPECT_EQ(f.words->feedback_until_ms() - start, 790);
  EXPECT_DOUBLE_EQ(f.words->presentation_life(), 0.99);
  f.run(0.30);
  // Faded in, it draws straight onto the screen: a picture only to fade it out again.
  EXPECT_FALSE(f.words->popup_group()->composites());
  EXPECT_FLOAT_EQ(f.words->combo_number()->get_modulate().a, 0.0f);
  f.run(0.05);
  EXPECT_GT(f.words->combo_number()->get_modulate().a, 0.0f);
  EXPECT_EQ(f.words->combo_number()->get_text(), "Combo 1");
  f.run(0.62);
  EXPECT_TRUE(f.words->popup_visible());
  EXPECT_TRUE(f.words->popup_group()->composites());
  f.run(0.04);
  EXPECT_FALSE(f.words->popup_visible());
  EXPECT_FALSE(f.words->popup_group()->is_visible());
}

TEST(ComboWordsPresenter, CleverReplacesAClearWordAtOnceButNotACelebration) {
  WordsFixture f;
  f.view.set_look(-1);
  f.clear(0, 1, 1);
  ASSERT_TRUE(f.words->staged());
  // The clean-fit praise is weaker than the staged word within its hold.
  f.words->present_feedback("Sauber!", 1, PRIORITY_PRAISE);
  EXPECT_TRUE(f.words->staged());
  f.words->present("Clever!", "Combo ×1", 2, PRIORITY_SOLUTION);
  EXPECT_FALSE(f.words->staged());
  EXPECT_EQ(f.words->faces()[7]->get_text(), "Clever!");
  EXPECT_EQ(f.words->subtitle()->get_text(), "Combo ×1");
  // Hidden, its hold still refuses a clear word.
  f.words->hide_combo_popup();
  f.clear(1, 2, 1);
  EXPECT_FALSE(f.words->popup_visible());
  EXPECT_EQ(f.words->feedback_priority(), PRIORITY_SOLUTION);
  // A look effect does not stop it; a celebration does.
  f.effects->playing = true;
  f.words->present("Clever!", "", 2, PRIORITY_SOLUTION);
  EXPECT_TRUE(f.words->popup_visible());
  f.words->hide_combo_popup();
  f.rewards->running = true;
  f.words->present("Clever!", "", 2, PRIORITY_SOLUTION);
  EXPECT_FALSE(f.words->popup_visible());
}

TEST(ComboWordsPresenter, WordsAreFittedToTheirWidthAndAnchoredInsideTheBoard) {
  EXPECT_EQ(fitted_word_size(80, 600.0f), 68);
  EXPECT_EQ(fitted_word_size(80, 510.0f), 80);
  EXPECT_EQ(fitted_word_size(64, 2000.0f), 28);
  EXPECT_EQ(plain_word_size(1), 71);
  EXPECT_EQ(staged_word_size(6), 100);
  // The bottom row alone (mean y 554) and the leftmost column alone (mean x 36).
  EXPECT_EQ(clear_feedback_anchor(BOARD + engine::Vector2{295, 554}, BOARD).y, BOARD.y + 520);
  EXPECT_EQ(clear_feedback_anchor(BOARD + engine::Vector2{36, 295}, BOARD).x, BOARD.x + 195);
  EXPECT_EQ(fill_count("Combo ×%d", 3), "Combo ×3");
  EXPECT_EQ(fill_count("%s %n %d", 7), "%s %n 7");
}

TEST(ComboWordsPresenter, AScoreFlightCrossingThePopupIsHiddenAndOccupiesNothing) {
  WordsFixture f;
  f.view.set_look(-1);
  f.words->present("Sauber!", "", 1, PRIORITY_PRAISE);
  ASSERT_TRUE(f.words->popup_visible());
  const engine::Vector2 popup = f.words->popup()->get_position();
  engine::Label across("+12");
  across.set_font_override(engine::game_font());
  across.set_font_size(30);
  across.set_size({80, 40});
  // Its ink reaches 6 units into the 12-unit margin above the popup.
  across.set_position(popup + engine::Vector2{100, -12 - 40 + 10});
  engine::Label beside("+3");
  beside.set_font_override(engine::game_font());
  beside.set_font_size(30);
  beside.set_size({80, 40});
  beside.set_position(across.get_position() + engine::Vector2{0, -30});  // overlaps `across`
  f.words->keep_text_clear({&across, &beside});
  EXPECT_FLOAT_EQ(across.get_self_modulate().a, 0.0f);
  EXPECT_FLOAT_EQ(beside.get_self_modulate().a, 1.0f);
}

TEST(ComboWordsBadge, TheBadgeFollowsTheShownComboAndEmptiesWhenTheComboEnds) {
  WordsFixture f;
  engine::Label score("0");
  score.set_position({0, 143});
  f.view.hud.score_label = &score;
  f.view.combo = 0;
  f.run(1.0 / 60.0);
  engine::Label* badge = f.words->multiplier_badge();
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->get_text(), "");
  EXPECT_EQ(badge->get_position().y, 250.0f);
  EXPECT_EQ(badge->get_z_index(), 32);
  f.view.combo = 3;
  f.run(1.0 / 60.0);
  EXPECT_EQ(badge->get_text(), "Combo 3");
  f.view.set_look(-1);
  f.clear(3, 4, 1);
  f.run(0.29);
  EXPECT_EQ(badge->get_text(), "Combo 3");
  f.run(0.04);
  EXPECT_EQ(badge->get_text(), "Combo 4");
  // Under reduced motion the new level shows at once.
  f.view.reduced = true;
  f.clear(4, 5 + 1, 1);
  f.run(1.0 / 60.0);
  EXPECT_EQ(badge->get_text(), "Combo 6");
  // The fourth placement without a clear.
  f.view.combo = 0;
  f.words->cancel_staged_combo();
  f.run(1.0 / 60.0);
  EXPECT_EQ(badge->get_text(), "");
}

TEST(ComboWordsBadge, RetroSetsTheBadgeInCapitalsAndAnotherLookRestoresIt) {
  WordsFixture f;
  // The Retro score wears the LCD font the heads-up display loaded.
  engine::Label score("0");
  score.set_font_override(themes::load_retro_lcd_font());
  f.view.hud.score_label = &score;
  f.view.combo = 7;
  f.view.set_look(15);
  f.run(1.0 / 60.0);
  engine::Label* badge = f.words->multiplier_badge();
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->get_texture_filter(), engine::TextureFilter::Nearest);
  EXPECT_EQ(badge->get_font_size(), 24);
  EXPECT_EQ(badge->get_display_text(), "COMBO 7");
  f.view.set_look(kNeon);
  f.run(1.0 / 60.0);
  EXPECT_EQ(badge->get_font_size(), 22);
  EXPECT_EQ(badge->get_display_text(), "Combo 7");
  // The readout is made and never shows.
  ASSERT_NE(f.words->readout(), nullptr);
  EXPECT_EQ(f.words->readout()->get_name(), "PersistentCombo");
  EXPECT_FALSE(f.words->readout()->is_visible());
}

}  // namespace
}  // namespace feedback::words::testing
