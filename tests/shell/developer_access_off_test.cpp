// The developer access as a release build has it: this test and the access code are built with
// the switch DEVELOPER_TOOLS_ENABLED off.

#include <gtest/gtest.h>

#include "engine/render/control.hpp"
#include "shell/developer_access.hpp"

#if PLINVOR_DEVELOPER_TOOLS_ENABLED
#error "this test is built with the developer tools switched off"
#endif

namespace {

TEST(DeveloperAccessOff, NoZoneAndNoGateLetsTheToolsAct) {
  EXPECT_FALSE(shell::developer_tools_enabled());
  engine::Control page;
  EXPECT_EQ(shell::add_secret_developer_access(page), nullptr);
  EXPECT_TRUE(page.get_children().empty());

  shell::DeveloperGateState state;
  state.shell_mode = "play";
  EXPECT_FALSE(shell::dev_can_mutate(state));
  EXPECT_FALSE(shell::dev_can_change_theme(state));
  state.shell_mode = "home";
  EXPECT_FALSE(shell::dev_can_change_theme(state));
}

}  // namespace
