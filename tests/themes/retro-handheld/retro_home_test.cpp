// The Retro home page in the front end, in a headless tree: built in place of the default page
// only in the Retro look, its pictures and buttons on the design space scaled to the page, the
// exact best score in the LCD font fitted on whole font pixels, play starting the round on the
// first press, and the update badge where the front end's refresh looks for it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "front_end_fixture.hpp"
#include "log_counter.hpp"
#include "themes/art/retro-handheld/lcd_font.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "themes/retro-handheld/home/retro_home.hpp"
#include "themes/retro-handheld/theme.hpp"

namespace themes::retro {
namespace {

void expect_near(engine::Vector2 a, engine::Vector2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
}

class RetroHomeTest : public shell::testing::FrontEndFixture {
 public:
  RetroHomeTest() {
    open();
    front_end_->add_themed_home(build_retro_home);
    view_.look = RetroTheme::ID;
    view_.look_record = RetroTheme::LOOK;
  }
  RetroHome* home() {
    return dynamic_cast<RetroHome*>(front_end_->frontend_page()->find_child("RetroHome", false));
  }
  shell::MenuPressButton* button(std::string_view name) {
    return dynamic_cast<shell::MenuPressButton*>(home()->find_child(name, false));
  }
};

TEST_F(RetroHomeTest, TheConsoleFaceStandsOnTheScaledDesignSpaceWithItsFiveButtons) {
  plinvor::test::LogCounter log;
  front_end_->show_home();
  ASSERT_NE(home(), nullptr);
  EXPECT_EQ(home()->get_size(), engine::Vector2(720, 1280));
  EXPECT_EQ(home()->get_mouse_filter(), engine::MouseFilter::Ignore);
  EXPECT_EQ(front_end_->frontend_page()->find_child("StartGame", false), nullptr)
      << "not the default page";
  const float s = 720.0f / 941.0f;
  struct Case {
    const char* name;
    engine::Rect2 design;
    const char* label;
  };
  const Case cases[] = {
      {"02_play_button", {101, 813, 721, 280}, "Spielen"},
      {"03_button_statistics", {102, 1083, 223, 233}, "Highscores"},
      {"04_button_achievements", {344, 1084, 237, 234}, "Erfolge"},
      {"Settings", {593, 1086, 239, 232}, "Einstellungen"},
      {"HomeUpdates", {276, 1299, 370, 137}, "Updates"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell::MenuPressButton* b = button(c.name);
    ASSERT_NE(b, nullptr);
    expect_near(b->get_position(), c.design.position * s);
    expect_near(b->get_size(), c.design.size * s);
    EXPECT_EQ(b->get_tooltip_text(), c.label);
    auto* art = dynamic_cast<engine::TextureRect*>(b->find_child("Picture", false));
    ASSERT_NE(art, nullptr);
    expect_near(art->get_size(), b->get_size());
    ASSERT_NE(art->get_texture(), nullptr);
    EXPECT_FALSE(art->get_texture()->is_placeholder());
  }
  auto* face = dynamic_cast<engine::TextureRect*>(home()->get_children().front());
  ASSERT_NE(face, nullptr);
  expect_near(face->get_size(), engine::Vector2(720, 1672 * s));
  ASSERT_TRUE(home()->still_face()) << "the pictures make a still face";
  EXPECT_EQ(home()->still_face()->plain.front(), face);
  EXPECT_EQ(log.errors(), 0) << "every picture of the home folder loads";

  auto* badge = dynamic_cast<engine::Control*>(
      front_end_->frontend_page()->get_node_or_null("RetroHome/Settings/UpdateBadge"));
  ASSERT_NE(badge, nullptr);
  EXPECT_FALSE(badge->is_visible());
  EXPECT_EQ(badge->get_size(), engine::Vector2(20, 20));
  EXPECT_FLOAT_EQ(badge->get_position().x + 25.0f, button("Settings")->get_size().x);
  EXPECT_NE(home()->find_child("UpdateScreenPoll", false), nullptr);
}

TEST_F(RetroHomeTest, PlayStartsTheRoundOnTheFirstPressWithNoLanding) {
  front_end_->show_home();
  ASSERT_NE(button("02_play_button"), nullptr);
  button("02_play_button")->pressed.emit();
  EXPECT_EQ(std::count(commands_.calls.begin(), commands_.calls.end(), "start"), 1);
  EXPECT_EQ(std::count(commands_.calls.begin(), commands_.calls.end(), "hold"), 0);
}

// The best score in full digits, at the largest LCD size on the 8-pixel grid that fits the
// label, from 40 down and never below 8.
TEST_F(RetroHomeTest, TheExactBestScoreShrinksOnWholeFontPixelsToFitItsLabel) {
  const auto font = load_retro_lcd_font();
  ASSERT_NE(font, nullptr);
  float last = 1e9f;
  for (int best : {0, 1234567, 12345678, 1234567890}) {
    SCOPED_TRACE(best);
    view_.best = best;
    front_end_->show_home();
    engine::Label* label = home()->best_score();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->get_text(), std::to_string(best));
    EXPECT_EQ(label->get_font_color().to_html(), "#ebd0a2");
    const float size = label->get_font_size();
    EXPECT_EQ(std::fmod(size, 8.0f), 0.0f);
    EXPECT_GE(size, 8.0f);
    EXPECT_LE(size, 40.0f);
    EXPECT_LE(size, last);
    last = size;
    if (size > 8.0f) {
      EXPECT_LE(font->measure_width(std::to_string(best), size), label->get_size().x + 1e-3f);
    }
  }
  EXPECT_LT(last, 40.0f) << "a ten-digit score shrinks";
}

TEST_F(RetroHomeTest, OtherLooksKeepTheDefaultPage) {
  view_.look = 4;
  view_.look_record = BOARD_LOOKS[4];
  front_end_->show_home();
  EXPECT_EQ(home(), nullptr);
  EXPECT_NE(front_end_->frontend_page()->find_child("StartGame", false), nullptr);
}

}  // namespace
}  // namespace themes::retro
