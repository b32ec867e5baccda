// The developer tools' rules: the look selectors' order, the boxes' bounds, the line-clear
// test's board, the touch list's tap rule and the layout formulas.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <bit>

#include "board/board_mask.hpp"
#include "dev/tools/developer_rules.hpp"
#include "dev/tools/touch_scroll_rule.hpp"
#include "shell/text/interface_language.hpp"

namespace dev::tools {
namespace {

std::vector<std::string> labels(const std::vector<LookItem>& items) {
  std::vector<std::string> out;
  for (const LookItem& item : items) out.push_back(item.label);
  return out;
}

TEST(DeveloperRules, NaturalCaseInsensitiveOrder) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"apricot", "Bleistift", -1},  // case does not count
      {"Graphit", "graphit", 0},
      {"Look 9", "Look 10", -1},  // digits by value
      {"Look 010", "Look 9", 1},
      {"Look 007", "Look 7", 0},
      {"Neo", "Neon", -1},  // a prefix first
      {"Plüsch", "Porzellan", -1},
      {"Porzellan", "Plüsch", 1},
  };
  for (const Case& c : cases) {
    const int got = natural_compare_ci(c.a, c.b);
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
  }
}

TEST(DeveloperRules, BothSelectorsHoldSixteenLooksInNaturalOrder) {
  shell::init_device_language("de");
  const std::vector<LookItem> german = developer_look_items(shell::ui_text);
  const std::vector<std::string> expected{
      "Apricot", "Bleistift", "Chrome", "Glasierte Keramik", "Glitch", "Graphit",
      "Holo",    "Lumen",     "Neon",   "Opal",              "Plüsch", "Porzellan",
      "Relief",  "Retro",     "Vezodarer", "Wasser"};
  EXPECT_EQ(labels(german), expected);
  // The default look stands at its alphabetical place; the clay look is missing.
  EXPECT_EQ(german[5].id, -1);
  for (const LookItem& item : german) EXPECT_NE(item.id, 11);

  shell::init_device_language("en");
  const std::vector<LookItem> english = developer_look_items(shell::ui_text);
  ASSERT_EQ(english.size(), 16u);
  EXPECT_EQ(english.back().label, "Water");
  EXPECT_EQ(english.back().id, german.back().id);
  shell::init_device_language("de");
}

TEST(DeveloperRules, BoxesShowTheNearestBoundAndTheBumpStopsAt300) {
  EXPECT_EQ(shown_in_box(400, COMBO_BOX_MAX), 300);
  EXPECT_EQ(shown_in_box(-3, COMBO_BOX_MAX), 0);
  EXPECT_EQ(shown_in_box(12000, MOVES_BOX_MAX), 10000);
  EXPECT_EQ(bumped_combo(0), 5);
  EXPECT_EQ(bumped_combo(298), 300);
  EXPECT_EQ(bumped_combo(300), 300);
  EXPECT_EQ(whole_value(6.5), 7);
  EXPECT_EQ(whole_value(6.49), 6);
}

TEST(DeveloperRules, TheLineTestClearsRowFourOnlyAndLeavesElevenCells) {
  int lines = 0;
  board::BoardMask cleared = 0;
  for (board::BoardMask line : board::simulation_line_masks) {
    if ((LINE_TEST_PATTERN & line) == line) {
      ++lines;
      cleared |= line;
    }
  }
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(LINE_TEST_PATTERN & ~cleared, LINE_TEST_SCATTER);
  EXPECT_EQ(std::popcount(LINE_TEST_SCATTER), 11);
  EXPECT_NE(LINE_TEST_PATTERN & (1ull << LINE_TEST_CONTACT_CELL), 0u);
}

TEST(DeveloperRules, MenuAndQuickBarLayout) {
  const MenuLayout wide = menu_layout(664, 1230);
  EXPECT_FLOAT_EQ(wide.scale, 636.0f / 644.0f);
  EXPECT_FLOAT_EQ(wide.header.x, 14.0f);
  EXPECT_FLOAT_EQ(wide.header.y, 14.0f);
  EXPECT_FLOAT_EQ(wide.scroll.y, 24.0f + 86.0f * wide.scale);
  // The scroll area ends 14 units above the layout's bottom.
  EXPECT_NEAR(wide.scroll.y + wide.scroll_size.y * wide.scale, 1230.0f - 14.0f, 1e-3);
  EXPECT_EQ(wide.quick_bar, engine::Rect2(24, 1230 - 102, 616, 88));

  // A narrow layout: the panel shrinks, the bar keeps 12 units each side.
  const MenuLayout narrow = menu_layout(400, 700);
  EXPECT_FLOAT_EQ(narrow.scale, 372.0f / 644.0f);
  EXPECT_FLOAT_EQ(narrow.header.x, 14.0f);
  EXPECT_EQ(narrow.quick_bar, engine::Rect2(12, 700 - 102, 376, 88));
}

TEST(DeveloperRules, PickerFrameKeepsItsMarginsAndMaximum) {
  EXPECT_EQ(picker_frame_size({400, 700}), engine::Vector2(368, 652));
  EXPECT_EQ(picker_frame_size({720, 1280}), engine::Vector2(620, 920));
  EXPECT_EQ(picker_frame_size({20, 30}), engine::Vector2(0, 0));
}

TEST(DeveloperRules, TouchListTapRule) {
  // 12 units of travel is still a tap.
  TouchScrollRule tap;
  tap.press(0, true, 40);
  EXPECT_FALSE(tap.drag(0, 12.0f).has_value());
  EXPECT_FALSE(tap.release(0));
  EXPECT_FALSE(tap.suppress_click());

  // 13 units scroll one to one from the touch-down offset; the lift picks nothing, and stays
  // suppressed until the next press inside the list.
  TouchScrollRule scroll;
  scroll.press(0, true, 40);
  EXPECT_FALSE(scroll.drag(0, 6.0f).has_value());
  EXPECT_EQ(scroll.drag(0, 7.0f), 27);
  EXPECT_EQ(scroll.drag(0, -2.0f), 29);  // once scrolling, every motion follows
  EXPECT_TRUE(scroll.release(0));
  EXPECT_TRUE(scroll.suppress_click());
  scroll.press(1, false, 29);  // outside the list: nothing changes
  EXPECT_TRUE(scroll.suppress_click());
  scroll.press(1, true, 29);
  EXPECT_FALSE(scroll.suppress_click());

  // A second finger neither scrolls nor changes the state; a real mouse press picks again.
  TouchScrollRule two;
  two.press(0, true, 0);
  two.press(1, true, 100);
  EXPECT_FALSE(two.drag(1, 50.0f).has_value());
  EXPECT_FALSE(two.release(1));
  EXPECT_EQ(two.finger(), 0);
  EXPECT_EQ(two.drag(0, -20.0f), 20);
  EXPECT_TRUE(two.release(0));
  two.mouse_press();
  EXPECT_FALSE(two.suppress_click());
}

}  // namespace
}  // namespace dev::tools
