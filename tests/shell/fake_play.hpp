/*
 * Lets a test play the part of the game for front-end components. The test writes the view's
 * public fields, and the component reads them through the const play interface at its next call.
 * The commands hold a reference to that same view: they note most calls by name in one ordered
 * list, and write settings and the busy flag back into the view, so a component sees the effect of
 * what it asked for. The view must therefore be made before the commands and outlive them.
 */
#pragma once
// A view of play whose answers a test sets by hand, and commands that count what was asked:
// enough to make the front end's components without a game node.

#include <optional>
#include <string>
#include <vector>

#include "play/components.hpp"
#include "play/look_commands.hpp"
#include "play/play_context.hpp"
#include "play/play_view.hpp"
#include "play/settings_commands.hpp"
#include "play/shell_commands.hpp"
#include "stub_play.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace shell::testing {

// The fields start as an idle home page: nothing held, look -1, app in the foreground. Getters
// return the current field, so a change takes effect without any notification.
class FakePlayView final : public play::testing::StubPlayView {
 public:
  board::BoardModel board;
  std::string mode = "home";
  bool busy = false;
  bool from_game = false;
  bool foreground = true;
  bool reduced = false;
  int move_id = 0;
  int serial = 0;
  int held_slot = -1;
  int look = -1;
  themes::BoardLook look_record = themes::DEFAULT_BOARD_LOOK;
  board::Records saved;
  int best = 0;
  float scale = 1.0f;
  engine::Vector2 logical{664, 1230};

  const board::BoardModel& model() const override { return board; }
  // Worked out from the board at each call, so a test that edits the cells need not keep a mask in
  // step.
  board::BoardMask board_mask() const override { return board.mask(); }
  // No board point maps to the screen here, so callers take their path for a missing point.
  std::optional<engine::Vector2> screen_point(engine::Vector2) const override {
    return std::nullopt;
  }
  int pencil_style() const override { return 1; }
  // Fixed numbers that do not follow the scale or the logical size.
  engine::Rect2 board_rect() const override { return {{37, 300}, {590, 590}}; }
  float layout_scale() const override { return scale; }
  engine::Vector2 logical_size() const override { return logical; }
  // The logical size turned into window pixels. With 664 by 1230 units and a scale of 1.5 it is
  // 996 by 1845, starting at the origin without any side margin.
  engine::Rect2 safe_view_rect() const override { return {{0, 0}, logical * scale}; }
  int look_id() const override { return look; }
  const themes::BoardLook& board_look() const override { return look_record; }
  play::HeldPiece held_piece() const override {
    // Just the slot is set; the rest of the piece keeps its defaults.
    play::HeldPiece held;
    held.slot = held_slot;
    return held;
  }
  const std::string& shell_mode() const override { return mode; }
  bool is_shell_busy() const override { return busy; }
  bool is_settings_from_game() const override { return from_game; }
  bool app_in_foreground() const override { return foreground; }
  int result_serial() const override { return serial; }
  int debug_move_id() const override { return move_id; }
  const board::Records& records() const override { return saved; }
  int high_score() const override { return best; }
  bool reduced_motion() const override { return reduced; }
};

// Counts the shell commands; settings change the fake view's records.
class FakeCommands final : public play::ShellCommands,
                           public play::LookCommands,
                           public play::SettingsCommands {
 public:
  explicit FakeCommands(FakePlayView& view) : view_(view) {}

  std::vector<std::string> calls;
  // The answer of the saving calls. Setting it to false reports a failed save, but the new value
  // still lands in the view's records.
  bool save_succeeds = true;
  int saves = 0;

  void request_start() override { calls.push_back("start"); }
  // The hold sets the fake view's busy flag, as the game sets its own.
  bool hold_for_home_start() override {
    // A refused hold leaves no entry in the list. A second hold before the release is refused too,
    // because the first one set the busy flag.
    if (view_.busy || restarting) return false;
    view_.busy = true;
    calls.push_back("hold");
    return true;
  }
  // Clears the flag whether or not a hold came before it.
  void release_home_start() override {
    view_.busy = false;
    calls.push_back("release_hold");
  }
  // Set by the test alone: restart() notes its call and leaves this as it is.
  bool restarting = false;
  void restart() override { calls.push_back("restart"); }
  void go_home() override { calls.push_back("home"); }
  void navigate_back() override { calls.push_back("back"); }
  void open_ingame_settings() override { calls.push_back("ingame_settings"); }
  void resume_from_settings() override { calls.push_back("resume"); }
  void restart_from_settings() override { calls.push_back("restart_from_settings"); }
  void home_from_settings() override { calls.push_back("home_from_settings"); }
  void settings_back() override { calls.push_back("settings_back"); }
  void release_held_piece() override { calls.push_back("release"); }
  // Look switches are dropped without an entry.
  void switch_look(int, bool, bool, int) override {}
  int draw_next_look() override { return 0; }
  void mark_developer_round() override { calls.push_back("developer_round"); }
  // Changes the record in the view and counts a save, even when the save reports failure. It adds
  // nothing to the call list, so tests check `saves` and the record.
  bool set_setting(play::Setting setting, bool value) override {
    switch (setting) {
      case play::Setting::Muted:
        view_.saved.setting_muted = value;
        break;
      case play::Setting::ReducedMotion:
        view_.saved.setting_reduced_motion = value;
        break;
      case play::Setting::Haptics:
        view_.saved.setting_haptics = value;
        break;
      case play::Setting::DeveloperQuickBar:
        view_.saved.dev_quick_enabled = value;
        break;
    }
    ++saves;
    return save_succeeds;
  }
  // Goes into the call list with its value, as in "choice x", and does not raise `saves`.
  bool set_development_data_choice(std::string_view choice) override {
    view_.saved.development_data_choice = std::string(choice);
    calls.push_back("choice " + std::string(choice));
    return save_succeeds;
  }
  bool save_records() override {
    ++saves;
    return save_succeeds;
  }
  // Notes the request; the view's records stay as they were.
  bool perform_progress_reset() override {
    calls.push_back("progress_reset");
    return save_succeeds;
  }

 private:
  FakePlayView& view_;
};

}  // namespace shell::testing
