// The developer tools as a published build has them: this test and the tools' code are built
// with the switch DEVELOPER_TOOLS_ENABLED off. Nothing is built, so the game's slot keeps its
// null tools (F1 toggles nothing) and the settings page has no tap zone (the shell's own
// switched-off test).

#include <gtest/gtest.h>

#include "dev/tools/developer_tools_layer.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/control.hpp"
#include "play/components.hpp"
#include "play/developer_commands.hpp"
#include "stub_play.hpp"

#if PLINVOR_DEVELOPER_TOOLS_ENABLED
#error "this test is built with the developer tools switched off"
#endif

namespace {

// Commands nobody may send: the tools are never built.
class NoDeveloperCommands final : public play::DeveloperCommands {
 public:
  void prepare_board_edit() override { ADD_FAILURE(); }
  void set_board(board::BoardMask, bool) override { ADD_FAILURE(); }
  void refresh_colors() override { ADD_FAILURE(); }
  board::ClearResult clear_complete_lines() override {
    ADD_FAILURE();
    return {};
  }
  void score_clear(const board::ClearResult&) override { ADD_FAILURE(); }
  void set_combo(int, int) override { ADD_FAILURE(); }
  void set_moves(int) override { ADD_FAILURE(); }
  void set_feedback_last_lines(int) override { ADD_FAILURE(); }
  engine::Task<> start_test_round() override {
    ADD_FAILURE();
    co_return;
  }
  engine::Task<> start_developer_replay() override {
    ADD_FAILURE();
    co_return;
  }
};

TEST(DeveloperToolsOff, NoLayerNoMenuAndTheSlotStaysNull) {
  engine::SceneTree tree;
  tree.set_headless(true);
  auto* host = tree.get_root()->add_child(std::make_unique<engine::Control>("Game"));
  play::testing::StubPlayView view;
  play::testing::NullShellCommands shell;
  play::testing::NullLookCommands looks;
  play::testing::NullSettingsCommands settings;
  play::Components components;
  NoDeveloperCommands commands;
  const play::PlayContext context{view, shell, looks, settings, components, *host};

  EXPECT_EQ(dev::tools::make_developer_tools(context, commands), nullptr);
  EXPECT_EQ(host->get_child_count(), 0);
  EXPECT_TRUE(components.developer_tools.is_null());
  // What F1 and the back request reach: the null tools, which never open.
  components.developer_tools.get().toggle();
  EXPECT_FALSE(components.developer_tools.get().is_open());
}

}  // namespace
