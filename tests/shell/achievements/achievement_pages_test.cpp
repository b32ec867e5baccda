// The achievements page and the level pages in a headless tree: the four statistics, the five
// medals and their captions, the flat look both pages end with, the level cards at level 3, at
// level 8 and after the one-time challenges of earlier versions, and where back leads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/button.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render/style_box.hpp"
#include "engine/os/settings_file.hpp"
#include "front_end_fixture.hpp"
#include "shell/achievements/achievement_medal.hpp"
#include "shell/achievements/achievement_pages.hpp"

namespace {

using shell::achievement_level_card;

// Each test writes the saved progress first and then opens a page through front_end_, because the
// expected texts come from that saved state. The constructor opens the front end, so a test body
// starts with front_end_ ready to use.
class AchievementPagesTest : public shell::testing::FrontEndFixture {
 public:
  AchievementPagesTest() { open(); }

  // Asks for the current page on every call, so the same helper works after a route change. The
  // cast gives null for a missing node and for one of another type, so a null check on the result
  // also checks the control's type.
  template <class T = engine::Control>
  T* page_child(std::string_view name) {
    return dynamic_cast<T*>(front_end_->frontend_page()->find_child(name, false));
  }
  // A missing label reads as "(none)", which differs from an empty label and makes the comparison
  // fail with a readable text instead of a crash.
  static std::string text_in(const engine::Node& parent, std::string_view name) {
    auto* label = dynamic_cast<engine::Label*>(parent.find_child(name, false));
    return label != nullptr ? label->get_text() : "(none)";
  }
  // A missing label reads as the default colour. Each test that takes a colour here also compares
  // the same label's text through text_in, and that is where a missing label shows up.
  static engine::Color colour_in(const engine::Node& parent, std::string_view name) {
    auto* label = dynamic_cast<engine::Label*>(parent.find_child(name, false));
    return label != nullptr ? label->get_font_color() : engine::Color{};
  }
  // A reference into the view's saved state, so assigning through it changes what the next page
  // opened will show.
  board::AchievementProgress& progress() { return view_.saved.achievements; }
  game::ShellColors colors() const { return front_end_->shell_colors(); }
};

TEST_F(AchievementPagesTest, TheStatisticsCardsShowFourMetricsAndTheMedalsEveryCategory) {
  // The order is best combo, total lines, high score, a fourth value and board clears. The fourth,
  // 31, must appear on none of the four cards.
  progress().achievement_stats = {23, 412, 18500, 31, 2};
  // The fifth category has no stored level; its medal must then show level 0 and the caption "0 /
  // 8".
  progress().achievement_levels = {2, 3, 2, 2, std::nullopt};
  front_end_->show_challenges();
  ASSERT_EQ(front_end_->route(), "challenges");
  EXPECT_EQ(page_child("PageHeading"), nullptr);  // the page has its own title
  auto* back = page_child<engine::Button>("PageBack");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->get_position(), (engine::Vector2{32, 32}));
  EXPECT_EQ(back->get_size(), (engine::Vector2{108, 108}));

  struct Stat {
    engine::Vector2 at;
    const char* value;
    const char* caption;
  };
  // Listed in card order, which is not the order of the statistics: the high score comes second
  // and the lines third. Columns are 328 apart and rows 134.
  const Stat stats[] = {{{48, 242}, "23×", "Beste Combo"},
                        {{376, 242}, "18500", "HIGHSCORE"},
                        {{48, 376}, "412", "Linien"},
                        {{376, 376}, "2", "Bretter geleert"}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    auto* card = page_child<engine::Panel>("AchievementStat" + std::to_string(i));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->get_position(), stats[i].at);
    EXPECT_EQ(text_in(*card, "Value"), stats[i].value);
    EXPECT_EQ(text_in(*card, "Caption"), stats[i].caption);
  }

  struct Medal {
    engine::Vector2 at;
    int level;
    const char* caption;
  };
  // Three medals stand 224 apart in the first row. The two below start 112 further right, half a
  // step, which centres them under the three.
  const Medal medals[] = {{{36, 582}, 2, "2 / 8"},
                          {{260, 582}, 3, "3 / 8"},
                          {{484, 582}, 2, "2 / 8"},
                          {{148, 874}, 2, "2 / 8"},
                          {{372, 874}, 0, "0 / 8"}};
  for (int c = 0; c < 5; ++c) {
    SCOPED_TRACE(c);
    auto* button = page_child<engine::Button>("AchievementCategory" + std::to_string(c));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->get_position(), medals[c].at);
    EXPECT_EQ(button->get_size(), (engine::Vector2{200, 264}));
    auto* medal = dynamic_cast<shell::AchievementMedal*>(button->find_child("AchievementMedal", false));
    ASSERT_NE(medal, nullptr);
    EXPECT_EQ(medal->category(), c);
    EXPECT_EQ(medal->level(), medals[c].level);
    EXPECT_EQ(text_in(*button, "AchievementProgress"), medals[c].caption);
    // No category here has reached level 8, so each caption stays muted; the accent colour belongs
    // to a full medal.
    EXPECT_EQ(colour_in(*button, "AchievementProgress"), colors().muted);
  }
  EXPECT_EQ(text_in(*page_child("AchievementCategory3"), "AchievementName"), "Mehrfach-Clears");

  back->pressed.emit();
  // Comparing the whole list also proves that opening the page sent no command of its own.
  EXPECT_EQ(commands_.calls, (std::vector<std::string>{"home"}));
}

TEST_F(AchievementPagesTest, BothPagesEndFlatCardsOnTheCardColourAndBareMedalButtons) {
  front_end_->show_challenges();
  // A failed ASSERT inside the lambda leaves just the lambda, so the remaining panels are still
  // checked; the trace names the panel at fault.
  auto check_panel = [&](const std::string& name) {
    SCOPED_TRACE(name);
    auto* panel = page_child<engine::Panel>(name);
    ASSERT_NE(panel, nullptr);
    auto* box = dynamic_cast<const engine::StyleBoxFlat*>(panel->get_style().get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->bg_color, colors().card);
    EXPECT_EQ(box->corner_radius, (std::array<float, 4>{24, 24, 24, 24}));
    EXPECT_EQ(box->border_width, (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_EQ(box->shadow_size, 0.0f);
  };
  for (int i = 0; i < 4; ++i) check_panel("AchievementStat" + std::to_string(i));
  for (int c = 0; c < 5; ++c) {
    SCOPED_TRACE(c);
    auto* button = page_child<engine::Button>("AchievementCategory" + std::to_string(c));
    ASSERT_NE(button, nullptr);
    const engine::ButtonStyles& styles = button->styles();
    // Each state has its own style, so a box left in one of them would appear only while the
    // button is hovered, pressed or focused.
    for (const auto& style : {styles.normal, styles.hover, styles.pressed, styles.focus}) {
      EXPECT_NE(dynamic_cast<const engine::StyleBoxEmpty*>(style.get()), nullptr);
    }
  }
  // The back button is no achievement card: it keeps its menu styles.
  EXPECT_EQ(dynamic_cast<const engine::StyleBoxEmpty*>(
                page_child<engine::Button>("PageBack")->styles().normal.get()),
            nullptr);
  front_end_->show_achievement_levels(2);
  // The eight cards must share one fill without border or shadow, so a highlight has to show in
  // the text colours and not in the panel.
  for (int k = 1; k <= 8; ++k) check_panel("AchievementLevel" + std::to_string(k));
}

TEST_F(AchievementPagesTest, ALevelPageAtLevelThreeHighlightsTheFourthCard) {
  // 400 lines lie between the third target, 350, and the fourth, 750, which agrees with the stored
  // level 3.
  progress().achievement_stats.lines_total = 400;
  progress().achievement_levels[1] = 3;
  front_end_->show_challenges();
  // Goes through the medal button and not show_achievement_levels, so the button's connection to
  // its own category is tested too.
  page_child<engine::Button>("AchievementCategory1")->pressed.emit();
  ASSERT_EQ(front_end_->route(), "achievement_levels");
  EXPECT_EQ(text_in(*front_end_->frontend_page(), "PageHeading"), "Linienräumer");
  EXPECT_EQ(text_in(*front_end_->frontend_page(), "ScopeLine"), "Linien insgesamt");
  const char* targets[] = {"50", "150", "350", "750", "1500", "3000", "6000", "12000"};
  // An open card counts the whole total against its own target, not the lines gained since the
  // last level: 400 / 750, then 400 / 1500.
  const char* states[] = {"Freigeschaltet", "Freigeschaltet", "Freigeschaltet", "400 / 750",
                          "400 / 1500",     "400 / 3000",     "400 / 6000",     "400 / 12000"};
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    auto* card = page_child<engine::Panel>("AchievementLevel" + std::to_string(k + 1));
    ASSERT_NE(card, nullptr);
    // Two columns, filled row by row. k / 2 is an integer division made before the cast: k = 5
    // gives column 1 and row 2, so the card stands at (370, 686).
    EXPECT_EQ(card->get_position(),
              (engine::Vector2{64 + 306.0f * float(k % 2), 306 + 190.0f * float(k / 2)}));
    EXPECT_EQ(text_in(*card, "Level"), "STUFE " + std::to_string(k + 1));
    EXPECT_EQ(text_in(*card, "Target"), targets[k]);
    EXPECT_EQ(text_in(*card, "State"), states[k]);
    // k counts from zero, so with three levels completed, index 3 is the first card not yet
    // reached.
    const bool highlighted = k == 3;
    // Checks both directions at once: the highlighted card must not be muted, and every other card
    // must be.
    EXPECT_EQ(colour_in(*card, "State") == colors().muted, !highlighted);
  }
  // Back leads to the achievements page, not home.
  page_child<engine::Button>("PageBack")->pressed.emit();
  EXPECT_EQ(front_end_->route(), "challenges");
  EXPECT_TRUE(commands_.calls.empty());
}

TEST_F(AchievementPagesTest, AtLevelEightEveryCardIsUnlockedAndTheMedalTakesTheAccent) {
  progress().achievement_stats.combo_best = 250;
  progress().achievement_levels[0] = 8;
  front_end_->show_challenges();
  EXPECT_EQ(colour_in(*page_child("AchievementCategory0"), "AchievementProgress"),
            colors().accent);
  EXPECT_EQ(text_in(*page_child("AchievementCategory0"), "AchievementProgress"), "8 / 8");
  front_end_->show_achievement_levels(0);
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE(k);
    engine::Control& card = *page_child("AchievementLevel" + std::to_string(k));
    EXPECT_EQ(text_in(card, "State"), "Freigeschaltet");
    // With eight levels completed the card to reach would have index 8, one past the last card.
    EXPECT_EQ(colour_in(card, "State"), colors().muted);  // none is highlighted
  }
  EXPECT_EQ(text_in(*page_child("AchievementLevel1"), "Target"), "10×");
  const shell::MedalPaint paint = shell::medal_paint(colors(), 8);
  EXPECT_EQ(paint.face, colors().card.lerp(colors().accent, 0.25f));
}

TEST_F(AchievementPagesTest, TheEarlierChallengesShowLevelOneBelowTheFirstTargets) {
  engine::SettingsFile config;
  config.set_value("records", "challenges",
                   engine::SettingMap{{"0", true}, {"1", true}, {"2", true}});
  // Converts the old flags into levels inside the saved progress, so it has to run before the page
  // is opened.
  board::load_achievements(progress(), config);
  front_end_->show_challenges();
  // The three old flags end up in categories 0, 1 and 4, not in 0, 1 and 2.
  for (const int c : {0, 1, 4}) {
    EXPECT_EQ(text_in(*page_child("AchievementCategory" + std::to_string(c)),
                      "AchievementProgress"),
              "1 / 8")
        << c;
  }
  front_end_->show_achievement_levels(1);
  // The converted level counts even though the total of 12 lines is below the first target of 50;
  // the second card still shows the true total.
  EXPECT_EQ(text_in(*page_child("AchievementLevel1"), "State"), "Freigeschaltet");
  EXPECT_EQ(text_in(*page_child("AchievementLevel2"), "State"), "12 / 150");
}

TEST_F(AchievementPagesTest, ABusyShellOrAnUnknownCategoryOpensNoPage) {
  front_end_->show_challenges();
  // Categories run from 0 to 4, so 5 and -1 are the nearest values outside either end.
  front_end_->show_achievement_levels(5);
  front_end_->show_achievement_levels(-1);
  EXPECT_EQ(front_end_->route(), "challenges");
  view_.busy = true;
  front_end_->show_achievement_levels(0);
  EXPECT_EQ(front_end_->route(), "challenges");
  // Going home still works while the shell is busy, which leaves a different route from which
  // show_challenges must be refused.
  front_end_->show_home();
  front_end_->show_challenges();
  EXPECT_EQ(front_end_->route(), "home");
}

TEST(AchievementLevelCard, TheHighlightTakesTheDarkInkOnABrightAccent) {
  game::ShellColors colors;
  colors.ink = engine::Color::hex_rgb(0x202124);
  colors.muted = engine::Color::hex_rgb(0x53555A);
  struct Case {
    const char* what;
    engine::Color accent;
    int k, completed;
    engine::Color foreground, secondary;
  };
  const engine::Color dark = shell::HIGHLIGHT_DARK_INK;
  // On the card to reach, the accent decides between the dark ink and the look's own ink, and the
  // secondary colour is that ink at 0.72 alpha. Another card ignores the accent and takes ink and
  // muted.
  const Case cases[] = {
      {"bright accent, the card to reach", engine::Color::hex_rgb(0xFFD54A), 2, 2, dark,
       dark.with_alpha(0.72f)},
      {"dark accent, the card to reach", engine::Color::hex_rgb(0x3A1FA8), 2, 2, colors.ink,
       colors.ink.with_alpha(0.72f)},
      {"bright accent, another card", engine::Color::hex_rgb(0xFFD54A), 4, 2, colors.ink,
       colors.muted},
  };
  // A stored level below what the statistic supports: the progress stops at the target.
  EXPECT_EQ(achievement_level_card(1, 3, 3, 1000, colors).state, "750 / 750");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    colors.accent = c.accent;
    const shell::AchievementLevelCard card = achievement_level_card(3, c.k, c.completed, 5, colors);
    EXPECT_EQ(card.highlighted, c.k == c.completed);
    EXPECT_EQ(card.foreground, c.foreground);
    EXPECT_EQ(card.secondary, c.secondary);
  }
}

TEST(AchievementMedal, PaintFollowsTheLevel) {
  game::ShellColors colors;
  // A mid grey leaves room to lighten and to darken, so the back, face and unlit pips can be told
  // apart from the card.
  colors.card = engine::Color{0.5f, 0.5f, 0.5f, 1};
  colors.ink = engine::Color{0.1f, 0.1f, 0.1f, 1};
  colors.accent = engine::Color{1, 0, 0, 1};
  const shell::MedalPaint none = shell::medal_paint(colors, 0);
  EXPECT_EQ(none.back, colors.card.darkened(0.18f));
  EXPECT_EQ(none.face, colors.card.lightened(0.08f));
  // Without a level the glyph fades 42 % of the way from ink to card: 0.1 + 0.42 × 0.4 = 0.268 per
  // channel. From level 3 it is checked as full ink.
  EXPECT_EQ(none.glyph, colors.ink.lerp(colors.card, 0.42f));
  EXPECT_EQ(none.pip_off, colors.card.darkened(0.12f));
  const shell::MedalPaint three = shell::medal_paint(colors, 3);
  EXPECT_EQ(three.glyph, colors.ink);
  EXPECT_EQ(three.face, colors.card.lightened(0.08f));
  // Pips light from the front, one for each level reached.
  EXPECT_EQ(three.pips, (std::array<bool, 8>{true, true, true, false, false, false, false, false}));
  const shell::MedalPaint full = shell::medal_paint(colors, 8);
  // The face changes only with the full medal, a quarter of the way to the accent: red rises from
  // 0.5 to 0.625, while green and blue fall to 0.375.
  EXPECT_EQ(full.face, colors.card.lerp(colors.accent, 0.25f));
  EXPECT_EQ(full.pips, (std::array<bool, 8>{true, true, true, true, true, true, true, true}));
}

}  // namespace
