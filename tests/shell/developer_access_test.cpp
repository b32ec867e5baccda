// The gates the game asks before developer tools act, in a build with the tools.

#include "shell/developer_access.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/os/os_info.hpp"
#include "engine/os/platform_plugins.hpp"
#include "shell/developer_edition.hpp"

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

// The updates plugin of a phone, noting the operations it is asked for.
class FakeUpdater final : public engine::PlatformPlugin {
 public:
  explicit FakeUpdater(bool offers_dev_app) : offers_(offers_dev_app) {}
  std::vector<std::string> calls;
  std::string_view name() const override { return engine::UPDATER_PLUGIN_NAME; }
  bool has_operation(std::string_view operation) const override {
    return offers_ && operation == "open_dev_app";
  }
  engine::Json call(std::string_view operation, const engine::Json&) override {
    calls.emplace_back(operation);
    return {};
  }

 private:
  bool offers_;
};

TEST(DeveloperEdition, ThePluginOpensItElseItsBuiltInPage) {
  std::vector<std::string> links;
  const auto open_link = [&links](std::string_view url) {
    links.emplace_back(url);
    return true;
  };
  auto updater = std::make_shared<FakeUpdater>(true);
  engine::register_platform_plugin(updater);
  EXPECT_EQ(shell::open_plinvor_dev(open_link), shell::DeveloperEditionOpened::Plugin);
  EXPECT_EQ(updater->calls, std::vector<std::string>{"open_dev_app"});
  EXPECT_TRUE(links.empty());
  engine::unregister_platform_plugin(engine::UPDATER_PLUGIN_NAME);

  // A plugin without the operation, or none at all: the download page, an https address of
  // the build's own, is what the link opener is asked for.
  auto older = std::make_shared<FakeUpdater>(false);
  engine::register_platform_plugin(older);
  EXPECT_EQ(shell::open_plinvor_dev(open_link), shell::DeveloperEditionOpened::DownloadPage);
  EXPECT_TRUE(older->calls.empty());
  engine::unregister_platform_plugin(engine::UPDATER_PLUGIN_NAME);
  EXPECT_EQ(shell::open_plinvor_dev(open_link), shell::DeveloperEditionOpened::DownloadPage);
  EXPECT_EQ(links, (std::vector<std::string>(2, std::string(shell::DEVELOPER_EDITION_URL))));
  EXPECT_TRUE(engine::is_openable_url(shell::DEVELOPER_EDITION_URL));
  EXPECT_EQ(shell::DEVELOPER_EDITION_URL.substr(0, 8), "https://");
  // A link the opener refuses is a warning, not a failure of the game.
  EXPECT_EQ(shell::open_plinvor_dev([](std::string_view) { return false; }),
            shell::DeveloperEditionOpened::Failed);
}

}  // namespace
