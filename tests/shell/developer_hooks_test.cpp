// The developer menu's look and variant handlers, called directly as the menu will call them:
// when a choice is refused, what a switch asks of the game, and the variant list of each look.

#include "shell/developer_hooks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_play.hpp"
#include "shell/text/interface_language.hpp"

namespace {

// Writes each switch as one readable string, so a single comparison checks the arguments and the
// order of calls: switch_look(5, true, true, 0) becomes "look 5 blend counted variant 0". An
// uncounted change simply lacks the word "counted".
class RecordingLooks final : public play::LookCommands {
 public:
  std::vector<std::string> calls;
  void switch_look(int look_id, bool animate, bool count_change, int variant) override {
    calls.push_back("look " + std::to_string(look_id) + (animate ? " blend" : " at once") +
                    (count_change ? " counted" : "") + " variant " + std::to_string(variant));
  }
  int draw_next_look() override { return 0; }
  void mark_developer_round() override { calls.push_back("developer round"); }
};

// Counts the status refreshes and reports itself open throughout; the other calls do nothing.
class StatusTools final : public play::DeveloperTools {
 public:
  int refreshes = 0;
  bool is_open() const override { return true; }
  void open() override {}
  void close() override {}
  void sync_quick_bar() override {}
  bool owns_point(engine::Vector2) const override { return false; }
  void refresh_status() override { ++refreshes; }
};

class DeveloperHooksTest : public ::testing::Test {
 protected:
  // The variant test expects German texts, so the language is fixed here rather than taken from
  // the machine.
  DeveloperHooksTest() { shell::init_device_language("de"); }
  shell::testing::FakePlayView view_;
  RecordingLooks looks_;
  StatusTools tools_;
  // Declared last because it is built from the three members above: they must exist before it and
  // outlive it.
  shell::DeveloperLookHooks hooks_{view_, looks_, tools_};
};

TEST_F(DeveloperHooksTest, AChoiceIsRefusedWhileAPieceIsHeldOrTheShellIsBusy) {
  struct Row {
    const char* name;
    std::string mode;
    bool busy;
    int held;
    bool allowed;
  };
  // A held slot of -1 means no piece. Slot 0 is a real slot, so the second row also catches a
  // check that takes 0 for "nothing held".
  const Row rows[] = {
      {"play", "play", false, -1, true},
      {"play, a piece held", "play", false, 0, false},
      {"home", "home", false, -1, true},
      {"home while a round starts", "home", true, -1, false},
      {"loading", "loading", false, -1, false},
      {"result", "result", false, -1, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    looks_.calls.clear();
    tools_.refreshes = 0;
    view_.mode = row.mode;
    view_.busy = row.busy;
    view_.held_slot = row.held;
    hooks_.choose_theme(5);
    if (row.allowed) {
      // The round is marked before the look changes; comparing the whole list fixes that order as
      // well as the count.
      EXPECT_EQ(looks_.calls, (std::vector<std::string>{"developer round",
                                                        "look 5 blend counted variant 0"}));
    } else {
      EXPECT_TRUE(looks_.calls.empty());
    }
    // The selectors show the current look again either way.
    EXPECT_EQ(tools_.refreshes, 1);
  }
}

TEST_F(DeveloperHooksTest, GraphitIsTheToyboxAndTheBallpointSwitchesWithoutABlend) {
  view_.mode = "play";
  // The id -1 is passed on unchanged as a look of its own, not treated as "no choice".
  hooks_.choose_theme(-1);
  EXPECT_EQ(looks_.calls.back(), "look -1 blend counted variant 0");
  view_.look = 14;
  // The handler takes the look from the view and changes just the variant. Look 14 switches at
  // once, while look 1 below blends.
  hooks_.choose_variant(1);
  EXPECT_EQ(looks_.calls.back(), "look 14 at once counted variant 1");
  view_.look = 1;
  hooks_.choose_variant(3);
  EXPECT_EQ(looks_.calls.back(), "look 1 blend counted variant 3");
  // The list was not cleared between the three choices, so its front is still the mark made by the
  // first one.
  EXPECT_EQ(looks_.calls.front(), "developer round");
  // Refused like a look choice, and then it does nothing at all.
  looks_.calls.clear();
  view_.held_slot = 1;
  hooks_.choose_variant(0);
  EXPECT_TRUE(looks_.calls.empty());
}

TEST_F(DeveloperHooksTest, TheVariantSelectorFollowsTheCurrentLook) {
  themes::LookVariantState variants;
  variants.session_graphite_variant = 1;
  variants.session_neon_variant = 2;
  variants.session_apricot_variant = -1;  // none chosen yet: the first entry
  variants.session_opal_variant = 7;      // out of range: the last entry
  struct Row {
    int look;
    int pencil_style;
    std::size_t count;
    int selected;
    std::string text;
  };
  // Taken from the catalogue, so renaming the variant there does not break the row that expects
  // it.
  const std::string neon_two(themes::NEON_VARIANTS[2].name.value_or(""));
  // Selections count from 0. Look 2 turns the stored -1 into 0, and look 4 turns 7 into 1, the
  // last of its two entries. Look 14 follows the pencil style instead of the stored variants:
  // style 2 selects 1, style 1 selects 0. Look 6 has no list, hence the selection -1.
  const Row rows[] = {
      {-1, 1, 2, 1, "Untertheme · Dunkel"},
      {1, 1, 4, 2, "Untertheme · " + neon_two},
      {2, 1, 2, 0, "Untertheme · Apricot"},
      {4, 1, 2, 1, "Untertheme · Licht"},
      {14, 2, 2, 1, "Untertheme · Kugelschreiber Blau & Schwarz"},
      {14, 1, 2, 0, "Untertheme · Feingraphit"},
      {6, 1, 0, -1, "Kein Untertheme"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.look);
    const shell::DeveloperVariants list =
        shell::developer_variants(row.look, variants, row.pencil_style);
    EXPECT_EQ(list.labels.size(), row.count);
    EXPECT_EQ(list.selected, row.selected);
    EXPECT_EQ(list.text, row.text);
    // An empty list is what disables the selector; a list with entries leaves it usable.
    EXPECT_EQ(list.disabled, row.count == 0);
  }
}

}  // namespace
