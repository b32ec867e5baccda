// The plush home page built by the front end through its home-page seam, in a headless tree:
// where its controls lie, the update badge at its path, a press on play while the game is busy
// doing nothing, a press when it is free landing the heart and holding the five controls, and
// every other look keeping the default page.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/label.hpp"
#include "engine/render/simple_controls.hpp"
#include "front_end_fixture.hpp"
#include "shell/home/home_mosaic.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "themes/pluesch/home/plush_home.hpp"
#include "themes/pluesch/theme.hpp"

namespace {

using themes::plush::PLUSH_HOME;

class PlushHomeTest : public shell::testing::FrontEndFixture {
 public:
  PlushHomeTest() {
    view_.look = themes::PlushTheme::ID;
    view_.look_record = themes::ThemeCatalog::resolve(themes::PlushTheme::ID, themes::PlushTheme::LOOK);
    open();
    front_end_->add_themed_home(themes::plush::build_plush_home);
  }
  engine::Control* home() const {
    return dynamic_cast<engine::Control*>(front_end_->frontend_page()->find_child(PLUSH_HOME, false));
  }
  template <class T = engine::Control>
  T* control(std::string_view name) const {
    return dynamic_cast<T*>(home()->find_child(name, false));
  }
  static constexpr const char* kControls[] = {"StartGame", "Highscores", "Challenges", "Settings",
                                              "HomeUpdates"};
};

TEST_F(PlushHomeTest, ControlsLieOnThe720By1280PageOverTheScenery) {
  front_end_->show_home();
  ASSERT_NE(home(), nullptr);
  EXPECT_EQ(home()->get_rect(), (engine::Rect2{{0, 0}, {720, 1280}}));
  EXPECT_EQ(home()->get_mouse_filter(), engine::MouseFilter::Ignore);
  // The default page's own controls are not built beside it.
  EXPECT_EQ(front_end_->frontend_page()->find_child("HomeMosaic", false), nullptr);
  struct Case {
    const char* name;
    engine::Rect2 rect;
  };
  const Case cases[] = {
      {"HomeMosaic", {{96, 322}, {528, 280}}}, {"StartGame", {{86, 754}, {548, 190}}},
      {"Highscores", {{84, 975}, {136, 136}}}, {"Challenges", {{292, 975}, {136, 136}}},
      {"Settings", {{500, 975}, {136, 136}}},  {"HomeUpdates", {{240, 1181}, {240, 66}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Control* found = control(c.name);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->get_rect(), c.rect);
  }
  auto* best = control<engine::Label>("HomeBest");
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(best->get_text(), std::to_string(view_.high_score()));
  // The badge starts hidden where the update poll looks for it.
  auto* badge = front_end_->frontend_page()->get_node_as<engine::Control>(
      "PlushHome/Settings/UpdateBadge");
  ASSERT_NE(badge, nullptr);
  EXPECT_FALSE(badge->is_visible());
  EXPECT_EQ(badge->get_rect(), (engine::Rect2{{108, 6}, {22, 22}}));
}

TEST_F(PlushHomeTest, PlayWhileBusyDoesNothingAndOtherwiseLandsTheHeartAndHoldsTheControls) {
  front_end_->show_home();
  auto* play = control<engine::BaseButton>("StartGame");
  ASSERT_NE(play, nullptr);
  view_.busy = true;
  play->pressed.emit();
  EXPECT_TRUE(commands_.calls.empty());
  EXPECT_FALSE(control<shell::HomeMosaic>("HomeMosaic")->landing());
  for (const char* name : kControls) EXPECT_FALSE(control<engine::BaseButton>(name)->is_disabled()) << name;

  view_.busy = false;
  play->pressed.emit();
  EXPECT_EQ(commands_.calls, (std::vector<std::string>{"hold"}));
  EXPECT_TRUE(control<shell::HomeMosaic>("HomeMosaic")->landing());
  for (const char* name : kControls) EXPECT_TRUE(control<engine::BaseButton>(name)->is_disabled()) << name;
  // A second press before the round starts is refused: the hold is taken.
  play->pressed.emit();
  EXPECT_EQ(commands_.calls, (std::vector<std::string>{"hold"}));
}

TEST_F(PlushHomeTest, EveryOtherLookKeepsTheDefaultPage) {
  view_.look = 4;
  view_.look_record = themes::BOARD_LOOKS[4];
  front_end_->show_home();
  EXPECT_EQ(home(), nullptr);
  EXPECT_NE(front_end_->frontend_page()->find_child("HomeMosaic", false), nullptr);
}

}  // namespace
