/*
 * One object implements seven narrow interfaces, so a component can hold just the one it needs
 * while all of them act on the same Game. Queries are const and return values, pointers or
 * references into the game's state. Commands act during the call, except the two round starts that
 * return a task and finish over time. The reference to Game is the only member, so there is no
 * second copy of any state to keep in step.
 */
#pragma once
// The game node as its components see it: the read-only view of play and the commands they may
// send, answered from the game's state structs and passed on to the game's own entry points.
// Main thread only.

#include "play/cell_commands.hpp"
#include "play/developer_commands.hpp"
#include "play/loading_timings.hpp"
#include "play/look_commands.hpp"
#include "play/play_view.hpp"
#include "play/settings_commands.hpp"
#include "play/shell_commands.hpp"

namespace game {

// A forward declaration is enough, since only a reference is held here; the .cpp includes the full
// class.
class Game;

class PlayLink final : public play::PlayView,
                       public play::ShellCommands,
                       public play::LookCommands,
                       public play::SettingsCommands,
                       public play::CellCommands,
                       public play::LoadingTimings,
                       public play::DeveloperCommands {
 public:
  // Only binds the reference and reads nothing through it, so a Game can create its link while it
  // is itself still being built.
  explicit PlayLink(Game& game) : game_(game) {}

  // --- the view ---
  const board::BoardModel& model() const override;
  board::BoardMask board_mask() const override;
  // Refers to the game's own list. Copy it to compare the highlights before and after a move.
  const std::vector<int>& completion_highlight_indices() const override;
  play::BoardNodes board_nodes() const override;
  engine::Control* tray_piece_node(int slot) const override;
  // Empty when the slot holds no piece, as with tray_piece_color().
  std::optional<float> tray_piece_rest_top(int slot) const override;
  play::HudNodes hud_nodes() const override;
  engine::Rect2 board_rect() const override;
  engine::Vector2 cell_center(int index) const override;
  engine::Vector2 combo_popup_origin() const override;
  engine::Rect2 tray_bounds() const override;
  float layout_scale() const override;
  engine::Vector2 logical_size() const override;
  engine::Vector2 layout_origin() const override;
  engine::Rect2 safe_view_rect() const override;
  // The result is a share of the viewport's width and height, not pixels; it is empty outside a
  // scene tree or with an empty viewport.
  std::optional<engine::Vector2> screen_point(engine::Vector2 logical) const override;
  int look_id() const override;
  const themes::BoardLook& board_look() const override;
  themes::ScreenColors screen_colors() const override;
  int pencil_style() const override;
  int neon_variant() const override;
  themes::LookVariantState look_variants() const override;
  int score() const override;
  int high_score() const override;
  int round_best_before() const override;
  int combo_level() const override;
  int moves_without_clear() const override;
  int max_combo() const override;
  int total_cleared_lines() const override;
  int qualified_board_clears() const override;
  int director_moves() const override;
  int last_reward_move() const override;
  int feedback_serial() const override;
  int feedback_last_lines() const override;
  const std::vector<board::Shape>& tray_shapes() const override;
  bool tray_slot_filled(int slot) const override;
  // A snapshot: it does not follow the drag, so ask again each frame.
  play::HeldPiece held_piece() const override;
  play::LumenLanding lumen_landing() const override;
  const std::string& shell_mode() const override;
  bool is_game_over() const override;
  bool is_shell_busy() const override;
  bool is_settings_from_game() const override;
  bool is_placement_animating() const override;
  bool is_generating_pieces() const override;
  bool is_practice_round() const override;
  bool is_result_pending() const override;
  bool is_run_initialized() const override;
  std::optional<engine::Color> tray_piece_color(int slot) const override;
  std::vector<engine::CanvasItem*> layers_under_3d() const override;
  bool app_in_foreground() const override;
  int offer_epoch() const override;
  int result_serial() const override;
  int debug_move_id() const override;
  const board::Records& records() const override;
  bool reduced_motion() const override;

  // --- shell commands ---
  void request_start() override;
  // True hands the busy flag to the caller, who must pair it with release_home_start(). False
  // means a start or another busy step is under way.
  bool hold_for_home_start() override;
  void release_home_start() override;
  void restart() override;
  void go_home() override;
  void navigate_back() override;
  void open_ingame_settings() override;
  void resume_from_settings() override;
  void restart_from_settings() override;
  void home_from_settings() override;
  void settings_back() override;
  void release_held_piece() override;

  // --- look commands ---
  void switch_look(int look_id, bool animate, bool count_change, int neon_variant) override;
  int draw_next_look() override;
  void mark_developer_round() override;

  // --- settings commands ---
  bool set_setting(play::Setting setting, bool value) override;
  // False reports a failed save, not a refused choice.
  bool set_development_data_choice(std::string_view choice) override;
  bool perform_progress_reset() override;
  bool save_records() override;

  // --- the loading-timing hook ---
  void record_loading_timing(std::string_view stage, std::uint64_t started_ms,
                             int look_id = -1) override;

  // --- cell commands ---
  void set_cell_amounts(const play::CellAmounts& amounts) override;

  // --- developer commands ---
  void prepare_board_edit() override;
  // Each cell is overwritten from its bit, so this replaces the board and does not add to it.
  void set_board(board::BoardMask mask, bool piece_colors) override;
  void refresh_colors() override;
  board::ClearResult clear_complete_lines() override;
  void score_clear(const board::ClearResult& result) override;
  void set_combo(int level, int moves_without_clear) override;
  void set_moves(int moves) override;
  void set_feedback_last_lines(int lines) override;
  // A start refused because the shell is busy ends the task at once, with no sign to the caller.
  // The same holds for the replay below.
  engine::Task<> start_test_round() override;
  engine::Task<> start_developer_replay() override;

 private:
  // Not owned: the Game must outlive this object.
  Game& game_;
};

}  // namespace game
