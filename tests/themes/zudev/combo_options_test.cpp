// The combo paint's developer preview on the clay game node: its button on the developer menu's
// panel, the round it brings to play (starting one from the home page) as a developer round at
// combo 50 with the board and the tray as they were, and the demo it runs in the clay view.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "clay_node_fixture.hpp"
#include "dev/tools/developer_tools_layer.hpp"
#include "engine/render/button.hpp"
#include "play/developer_commands.hpp"
#include "shell/text/interface_language.hpp"
#include "themes/zudev/combo_options/combo_options.hpp"
#include "themes/zudev/combo_paint/combo_paint.hpp"

namespace themes::testing {
namespace {

#if PLINVOR_DEVELOPER_TOOLS_ENABLED

engine::Button* preview_button(ClayNode& clay) {
  return dynamic_cast<engine::Button*>(
      clay.harness->game().find_child(combo_options::PREVIEW_NAME, true));
}

play::DeveloperCommands& commands_of(ClayNode& clay) {
  return dynamic_cast<play::DeveloperCommands&>(
      const_cast<play::PlayView&>(clay.harness->game().play_view()));
}

// Frames (with the deal worker's time to answer) until `done`, for at most ten seconds.
template <class Done>
bool run_until(ClayNode& clay, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    clay.frames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

TEST(ComboPreview, TheButtonStandsInItsPanelRectangleAndReadsTheSameInEveryLanguage) {
  for (const char* language : {"de", "en", "fr", "it", "es", "pt"}) {
    ClayNode clay(false);
    shell::init_device_language(language);
    EXPECT_EQ(preview_button(clay), nullptr) << "nothing in the game installs it";
    combo_options::install(*clay.node);
    engine::Button* button = preview_button(clay);
    ASSERT_NE(button, nullptr) << language;
    EXPECT_EQ(button->get_text(), "Zudev-Kleckse testen") << language;
    auto& tools = dynamic_cast<dev::tools::DeveloperToolsLayer&>(
        clay.harness->game().components().developer_tools.get());
    const auto* panel = dynamic_cast<const engine::Control*>(tools.scroll()->get_child(0));
    ASSERT_NE(panel, nullptr);
    const engine::Vector2 corner = panel->to_local(button->get_global_position());
    EXPECT_NEAR(corner.x, 26.0f, 1e-3f) << language;
    EXPECT_NEAR(corner.y, 444.0f, 1e-3f) << language;
    EXPECT_EQ(button->get_size(), engine::Vector2(568, 66)) << language;
    clay.harness->close();
  }
  shell::init_device_language();
}

TEST(ComboPreview, OnTheHomePageItStartsADeveloperRoundAtCombo50AndWithoutAViewEndsThere) {
  ClayNode clay(false);
  game::Game& g = clay.harness->game();
  const play::PlayView& view = g.play_view();
  ASSERT_EQ(view.shell_mode(), "home");
  combo_options::install(*clay.node);
  preview_button(clay)->pressed.emit();
  ASSERT_TRUE(run_until(clay, [&] { return view.shell_mode() == "play" && view.combo_level() == 50; }));
  clay.frames(5);
  EXPECT_EQ(view.combo_level(), 50);
  EXPECT_EQ(view.moves_without_clear(), 0);
  EXPECT_TRUE(view.is_practice_round());
  // The clay look is switched off: the default look stands in, the clay view never existed.
  EXPECT_EQ(view.look_id(), -1);
  EXPECT_EQ(clay.node->pc_clay, nullptr);
  EXPECT_FALSE(g.components().developer_tools.get().is_open());
  clay.harness->close();
}

TEST(ComboPreview, DuringARoundTheBoardAndTrayStayAndTheComboBecomesExactly50) {
  ClayNode clay(false);
  ASSERT_TRUE(clay.harness->start_round());
  game::Game& g = clay.harness->game();
  const play::PlayView& view = g.play_view();
  combo_options::install(*clay.node);
  const board::BoardMask board = view.board_mask();
  const std::vector<board::Shape> tray = view.tray_shapes();
  // Below, above and at the level, with placements since the last clear.
  for (const int combo : {0, 7, 120, 50}) {
    commands_of(clay).set_combo(combo, 2);
    ASSERT_EQ(view.combo_level(), combo);
    preview_button(clay)->pressed.emit();
    clay.frames(5);
    EXPECT_EQ(view.combo_level(), 50) << combo;
    EXPECT_EQ(view.moves_without_clear(), 0) << combo;
    EXPECT_TRUE(view.is_practice_round()) << combo;
    EXPECT_EQ(view.board_mask(), board) << combo;
    EXPECT_EQ(view.tray_shapes(), tray) << combo;
    EXPECT_EQ(view.shell_mode(), "play") << combo;
  }
  clay.harness->close();
}

TEST(ComboPreview, WithAClayViewItRunsTheDemosTwentyFiveStampsInSevenBakes) {
  ClayNode clay(true);
  ASSERT_TRUE(run_until(clay, [&] { return clay.node->pc_clay != nullptr && clay.node->pc_clay->pipelines_ready; }));
  auto* paint = dynamic_cast<ComboPaint*>(clay.node->pc_clay->combo_paint);
  ASSERT_NE(paint, nullptr);
  ASSERT_TRUE(clay.harness->start_round());
  combo_options::install(*clay.node);
  preview_button(clay)->pressed.emit();
  ASSERT_TRUE(run_until(clay, [&] { return paint->report().stamps == 25 && !paint->rules.previewing; }));
  const ComboPaintReport report = paint->report();
  EXPECT_EQ(report.stamps, 25);
  EXPECT_EQ(report.bakes, 7);
  EXPECT_FALSE(report.baking);
  EXPECT_EQ(clay.harness->game().play_view().combo_level(), 50);
  clay.harness->close();
}

#endif

}  // namespace
}  // namespace themes::testing
