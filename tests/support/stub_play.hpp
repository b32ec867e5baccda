/*
 * Supplies fixed answers for one read interface and empty bodies for three command interfaces, so
 * that a component can run without a game behind it. The view and the command classes are not
 * connected: a command called here changes no answer of the view. The view is open to derivation,
 * while the command classes are final, so a test that must observe a command or have it refused
 * implements that interface itself.
 */
#pragma once
// Stand-ins of the game for component tests: a view of a quiet round where every answer is
// neutral, and commands that do nothing. A test's fake derives from the view and overrides what
// its cases vary.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "play/look_commands.hpp"
#include "play/play_view.hpp"
#include "play/settings_commands.hpp"
#include "play/shell_commands.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace play::testing {

class StubPlayView : public PlayView {
 public:
  // The getters that return references point at members of this object, so what they return lives
  // only as long as the view. Those members are private: a fake with another board overrides the
  // getter.
  const board::BoardModel& model() const override { return stub_model_; }
  board::BoardMask board_mask() const override { return 0; }
  const std::vector<int>& completion_highlight_indices() const override { return stub_none_; }
  BoardNodes board_nodes() const override { return {}; }
  engine::Control* tray_piece_node(int) const override { return nullptr; }
  std::optional<float> tray_piece_rest_top(int) const override { return std::nullopt; }
  HudNodes hud_nodes() const override { return {}; }
  engine::Rect2 board_rect() const override { return {}; }
  engine::Vector2 cell_center(int) const override { return {}; }
  engine::Vector2 combo_popup_origin() const override { return {}; }
  engine::Rect2 tray_bounds() const override { return {}; }
  float layout_scale() const override { return 1.0f; }
  engine::Vector2 logical_size() const override { return {720, 1280}; }
  engine::Vector2 layout_origin() const override { return {}; }
  engine::Rect2 safe_view_rect() const override { return {{0, 0}, {720, 1280}}; }
  // Scale 1, origin zero and this identity mapping agree with one another: logical (100, 200) is
  // also screen (100, 200). A fake that changes one of them has to change the others to match. The
  // answer is never empty here.
  std::optional<engine::Vector2> screen_point(engine::Vector2 logical) const override {
    return logical;
  }
  // No look number goes with the default colours, so code that indexes a table by look has to cope
  // with -1.
  int look_id() const override { return -1; }
  const themes::BoardLook& board_look() const override { return themes::DEFAULT_BOARD_LOOK; }
  themes::ScreenColors screen_colors() const override { return {}; }
  int pencil_style() const override { return 0; }
  int score() const override { return 0; }
  int high_score() const override { return 0; }
  int round_best_before() const override { return 0; }
  int combo_level() const override { return 0; }
  int moves_without_clear() const override { return 0; }
  int max_combo() const override { return 0; }
  int total_cleared_lines() const override { return 0; }
  int qualified_board_clears() const override { return 0; }
  int director_moves() const override { return 0; }
  // -1 cannot equal director_moves(), which stays at 0.
  int last_reward_move() const override { return -1; }
  int feedback_serial() const override { return 0; }
  int feedback_last_lines() const override { return 0; }
  // The list is empty, not a row of blank shapes, so indexing it is out of range. It fits
  // tray_slot_filled(), which is false for every slot; a fake that fills a slot overrides both.
  const std::vector<board::Shape>& tray_shapes() const override { return stub_shapes_; }
  bool tray_slot_filled(int) const override { return false; }
  HeldPiece held_piece() const override { return {}; }
  LumenLanding lumen_landing() const override { return {}; }
  const std::string& shell_mode() const override { return stub_mode_; }
  bool is_game_over() const override { return false; }
  bool is_shell_busy() const override { return false; }
  bool is_settings_from_game() const override { return false; }
  bool is_placement_animating() const override { return false; }
  bool is_generating_pieces() const override { return false; }
  bool is_practice_round() const override { return false; }
  bool is_result_pending() const override { return false; }
  // The one flag that is true, as a quiet round is one being played on screen.
  bool app_in_foreground() const override { return true; }
  int offer_epoch() const override { return 0; }
  int result_serial() const override { return 0; }
  int debug_move_id() const override { return 0; }
  const board::Records& records() const override { return stub_records_; }
  bool reduced_motion() const override { return false; }

 private:
  board::BoardModel stub_model_;
  std::vector<int> stub_none_;
  std::vector<board::Shape> stub_shapes_;
  // Matches the flags above: in play, not over, not busy and not in the settings.
  std::string stub_mode_ = "play";
  board::Records stub_records_;
};

class NullShellCommands final : public ShellCommands {
 public:
  void request_start() override {}
  // Grants the hold without keeping any state, so release_home_start() has nothing to undo and may
  // be called in any order.
  bool hold_for_home_start() override { return true; }
  void release_home_start() override {}
  void restart() override {}
  void go_home() override {}
  void navigate_back() override {}
  void open_ingame_settings() override {}
  void resume_from_settings() override {}
  void restart_from_settings() override {}
  void home_from_settings() override {}
  void settings_back() override {}
  void release_held_piece() override {}
};

class NullLookCommands final : public LookCommands {
 public:
  void switch_look(int, bool, bool, int) override {}
  // Gives look 0 at every call, so repeated draws never move on.
  int draw_next_look() override { return 0; }
  void mark_developer_round() override {}
};

class NullSettingsCommands final : public SettingsCommands {
 public:
  // Reports success but stores nothing: after a change the view still gives its old answer, such
  // as false from reduced_motion().
  bool set_setting(Setting, bool) override { return true; }
  bool set_development_data_choice(std::string_view) override { return true; }
  // Success without writing anything, so no test touches real records.
  bool save_records() override { return true; }
  bool perform_progress_reset() override { return true; }
};

}  // namespace play::testing
