// The front end in the running game: the home page refused while a round starts, a settings
// toggle that writes the records file at once (and a save that fails), the play header and its
// gear, and the haptics the game's drops send.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/os/os_info.hpp"
#include "game_harness.hpp"
#include "shell/front_end_shell.hpp"
#include "shell/haptics.hpp"
#include "shell/kit/menu_press_button.hpp"
#include "shell/play_header.hpp"
#include "shell/text/interface_language.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "warning_capture.hpp"

namespace game::testing {
namespace {

std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A click on a front-end control, in window pixels.
void click(GameHarness& h, const engine::Control& control) {
  const engine::Vector2 at =
      control.get_global_transform_with_canvas().xform(control.get_size() * 0.5f);
  for (const bool pressed : {true, false}) {
    auto event = std::make_unique<engine::InputEventMouseButton>();
    event->position = at;
    event->button_index = engine::MouseButton::Left;
    event->pressed = pressed;
    h.tree().push_input(std::move(event));
    h.frames(1);
  }
}

shell::MenuPressButton* settings_control(Game& g, std::string_view name) {
  return dynamic_cast<shell::MenuPressButton*>(g.shell()->frontend_page()->find_child(name, false));
}

TEST(GameFrontEnd, ASecondGameNodeInstallsNoSecondSetOfTexts) {
  TempFolder folder;
  { GameHarness first(folder.path()); }
  EXPECT_EQ(shell::ui_catalogue_installs(), 1);
  shell::init_device_language("fr");
  GameHarness second(folder.path());
  EXPECT_EQ(shell::ui_catalogue_installs(), 1);
  // The language is chosen again from the device at the second start-up.
  EXPECT_EQ(shell::interface_language(),
            engine::pick_interface_language(engine::locale_language_code()));
}

TEST(GameFrontEnd, TheHomePageIsRefusedWhileARoundStarts) {
  TempFolder folder;
  GameHarness h(folder.path());
  Game& g = h.game();
  ASSERT_EQ(g.shell()->route(), "home");
  g._request_start();
  h.frames(1);
  ASSERT_TRUE(g.is_shell_busy());
  ASSERT_EQ(g.shell()->route(), "loading");
  g._show_home();
  EXPECT_EQ(g.shell()->route(), "loading");
  EXPECT_EQ(g.shell_mode(), "loading");
}

TEST(GameFrontEnd, ASettingsToggleWritesTheRecordsAtOnce) {
  TempFolder folder;
  GameHarness h(folder.path());
  Game& g = h.game();
  g.shell()->show_settings(false);
  shell::MenuPressButton* sound = settings_control(g, "MuteSwitch");
  ASSERT_NE(sound, nullptr);
  click(h, *sound);
  EXPECT_TRUE(g.records().setting_muted);
  const std::string stored = read_all(folder.path() / "marlune_records.cfg");
  EXPECT_NE(stored.find("muted = true"), std::string::npos) << stored;
}

TEST(GameFrontEnd, AFailedSaveOnAToggleWarnsKeepsTheSettingAndLosesNothingStored) {
  TempFolder folder;
  GameHarness h(folder.path());
  Game& g = h.game();
  // The records file now stands behind a link, which the game never writes through: the save
  // fails, while the file itself stays exactly as it was.
  const std::filesystem::path records = folder.path() / "marlune_records.cfg";
  const std::filesystem::path kept = folder.path() / "kept.cfg";
  std::filesystem::rename(records, kept);
  std::filesystem::create_symlink(kept, records);
  const std::string before = read_all(kept);
  g.shell()->show_settings(false);
  shell::MenuPressButton* motion = settings_control(g, "MotionChoice");
  ASSERT_NE(motion, nullptr);
  plinvor::test::WarningCapture warnings;
  click(h, *motion);
  EXPECT_TRUE(warnings.has("Lokale Einstellungen konnten nicht gespeichert werden.", ""));
  EXPECT_TRUE(g.records().setting_reduced_motion);
  EXPECT_FALSE(motion->is_pressed());
  EXPECT_EQ(read_all(kept), before);
  EXPECT_TRUE(std::filesystem::is_symlink(records));
}

TEST(GameFrontEnd, ThePlayHeaderFollowsTheLayoutAndTheRetroMargins) {
  TempFolder folder;
  GameHarness h(folder.path(), {720, 1280});
  Game& g = h.game();
  ASSERT_NEAR(g.logical_size().y, 1230.0f, 0.01f);
  auto* gear = dynamic_cast<shell::MenuPressButton*>(g.game_gear());
  ASSERT_NE(gear, nullptr);
  EXPECT_NEAR(gear->get_position().x, 562.0f, 1e-3);
  EXPECT_NEAR(gear->get_position().y, 65.55f, 1e-3);
  EXPECT_EQ(gear->get_size(), (engine::Vector2{78, 78}));
  // The glyph is 0.52 of the button, centred.
  auto* glyph = dynamic_cast<engine::Control*>(gear->find_child("SculptedGlyph", false));
  ASSERT_NE(glyph, nullptr);
  EXPECT_NEAR(glyph->get_size().x, 40.56f, 1e-3);
  EXPECT_NEAR(glyph->get_position().x, (78.0f - 40.56f) / 2, 1e-3);
  engine::Control* group = g.score_display()->best_record_group();
  EXPECT_NEAR(group->get_position().x, 24.0f, 1e-3);
  EXPECT_NEAR(group->get_position().y, 80.05f, 1e-3);
  EXPECT_NEAR(g.score_display()->score_label()->get_position().y, 143.0f, 1e-3);

  g._set_board_look(themes::RetroTheme::ID, false, false);
  EXPECT_NEAR(gear->get_position().x, 550.0f, 1e-3);
  EXPECT_NEAR(group->get_position().x, 36.0f, 1e-3);
  g._set_board_look(themes::NeonTheme::ID, false, false);
  EXPECT_NEAR(gear->get_position().x, 562.0f, 1e-3);
  EXPECT_NEAR(group->get_position().x, 24.0f, 1e-3);
  // A desktop's touch unit is the lower bound.
  EXPECT_EQ(g._touch_units(), 88.0f);
}

TEST(GameFrontEnd, DropsSendTheirPulseOnAPhoneAndNeverOnTheDesktop) {
  const board::Shape kSingle = board::shape_from_picture("#");
  for (const char* os : {"Android", "Linux"}) {
    SCOPED_TRACE(os);
    engine::clear_recorded_vibrations();
    TempFolder folder;
    GameHarness h(folder.path(), {720, 1280}, scripted_trios({{kSingle, kSingle, kSingle}}),
                  [os](Game& g) {
                    g.components().haptics.install(
                        std::make_unique<shell::ShellHaptics>(g.play_view(), g, os));
                  });
    ASSERT_TRUE(h.start_round());
    h.frames(30);
    h.drag_piece(0, {3, 3});
    // Switching vibration on in the settings confirms it once it is on.
    Game& g = h.game();
    g._show_ingame_settings();
    shell::MenuPressButton* vibration = settings_control(g, "HapticsSwitch");
    ASSERT_NE(vibration, nullptr);
    click(h, *vibration);  // off: nothing
    click(h, *vibration);  // on: 24 ms
    std::vector<int> pulses;
    for (const engine::VibrationCall& call : engine::recorded_vibrations()) {
      pulses.push_back(call.duration_ms);
    }
    const std::vector<int> expected =
        std::string_view(os) == "Android" ? std::vector<int>{17, 24} : std::vector<int>{};
    EXPECT_EQ(pulses, expected);
  }
  engine::clear_recorded_vibrations();
}

}  // namespace
}  // namespace game::testing
