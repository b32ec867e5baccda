// The gates the game asks before developer tools act, in a build with the tools.

#include "shell/developer_access.hpp"

#include <gtest/gtest.h>

namespace {

TEST(DeveloperGates, TheRoundMayBeEditedOnlyWhenNothingElseMovesIt) {
  ASSERT_TRUE(shell::developer_tools_enabled());
  shell::DeveloperGateState idle;
  idle.shell_mode = "play";
  EXPECT_TRUE(shell::dev_can_mutate(idle));
  EXPECT_TRUE(shell::dev_can_change_theme(idle));

  struct Case {
    const char* what;
    void (*change)(shell::DeveloperGateState&);
  };
  const Case busy[] = {
      {"the shell busy", [](shell::DeveloperGateState& s) { s.shell_busy = true; }},
      {"a developer action", [](shell::DeveloperGateState& s) { s.dev_action_busy = true; }},
      {"a deal", [](shell::DeveloperGateState& s) { s.generating_pieces = true; }},
      {"a landing", [](shell::DeveloperGateState& s) { s.placement_animating = true; }},
      {"a piece held", [](shell::DeveloperGateState& s) { s.active_piece = 1; }},
      {"the round over", [](shell::DeveloperGateState& s) { s.game_over = true; }},
      {"the result screen", [](shell::DeveloperGateState& s) { s.shell_mode = "result"; }},
  };
  for (const Case& c : busy) {
    SCOPED_TRACE(c.what);
    shell::DeveloperGateState state = idle;
    c.change(state);
    EXPECT_FALSE(shell::dev_can_mutate(state));
    EXPECT_FALSE(shell::dev_can_change_theme(state));
  }
  // On the home page the look may change, the round may not be edited.
  shell::DeveloperGateState home;
  home.shell_mode = "home";
  EXPECT_FALSE(shell::dev_can_mutate(home));
  EXPECT_TRUE(shell::dev_can_change_theme(home));
  home.shell_busy = true;
  EXPECT_FALSE(shell::dev_can_change_theme(home));

  shell::DeveloperGateState open;
  EXPECT_FALSE(shell::dev_is_open(open));
  open.picker_visible = true;
  EXPECT_TRUE(shell::dev_is_open(open));
}

}  // namespace
