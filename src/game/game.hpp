#pragma once
// The game node: one full-screen control covering the logical play layout. It owns the whole
// state of the program (board, tray, round and shell state, settings and records, each a struct
// beside the file that changes it) and the components of the play screen, one per seam of
// src/play; it wires them and raises the game's events, while each component's behaviour lives
// in its own folder. Its member functions live in several files by concern: start-up and the
// component list, frame loop, shutdown, board, tray, drag, drop, score, round, layout, settings.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/board_model.hpp"
#include "board/records.hpp"
#include "board/shape.hpp"
#include "board/shape_catalog.hpp"
#include "board/shape_data.hpp"
#include "board/starter_bag.hpp"
#include "deal_model/director_counters.hpp"
#include "diagnostics/game_state.hpp"
#include "engine/app/launch_settings.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/os/rng.hpp"
#include "engine/render/control.hpp"
#include "engine/time/task.hpp"
#include "game/board_state.hpp"
#include "game/drag_state.hpp"
#include "game/drop_state.hpp"
#include "game/effect_warm_up.hpp"
#include "game/frame_clock.hpp"
#include "game/hud/score_display.hpp"
#include "game/layout_state.hpp"
#include "game/look_history_store.hpp"
#include "game/look_link.hpp"
#include "game/offer_state.hpp"
#include "game/play_link.hpp"
#include "game/presentation_state.hpp"
#include "game/records_state.hpp"
#include "game/round_state.hpp"
#include "game/score_state.hpp"
#include "game/shell_state.hpp"
#include "game/tiles/tile_look.hpp"
#include "game/tray_state.hpp"
#include "play/components.hpp"
#include "play/play_context.hpp"
#include "themes/catalog/session_theme.hpp"
#include "themes/shared/board_look.hpp"

namespace engine {
class BaseButton;
class Gui;
}  // namespace engine

namespace shell {
class FrontEndShell;
}

namespace diagnostics {
class RunDiagnostics;
}

// Dealing pipeline
namespace dealers {
class Dealer;
}
namespace dealing {
class DealPipeline;
struct NaturalState;
}  // namespace dealing
namespace game {
class DealLink;
}

// Board presentation
namespace feedback {
class BoardAccent;
class DragShadow;
class PlacementGhost;
}  // namespace feedback

namespace game {

class BoardTile;
class PieceControl;

// What deals a trio for a board; the dealing pipeline's seam. Returns the shapes in display
// order, or an empty list when no trio can be dealt (the round then ends).
using TrioSource = std::function<std::vector<board::Shape>(board::BoardMask board)>;

class Game : public engine::Control, public diagnostics::GameStateSource {
 public:
  // --- board geometry ---
  static constexpr int GRID_SIZE = 8;
  static constexpr float CELL_SIZE = 72.0f;
  static constexpr float GAP = 2.0f;
  static constexpr float STEP = 74.0f;
  static constexpr float BOARD_SIDE = 590.0f;
  // --- drawing layers ---
  static constexpr int Z_PREVIEW_GLOW = 6;
  static constexpr int Z_CLEAR_GHOST = 10;
  static constexpr int Z_DRAG_PIECE = 20;
  static constexpr int Z_HUD = 30;
  static constexpr int FRONT_END_LAYER = 70;  // the front end's canvas layer
  // --- portrait layout ---
  static constexpr float PORTRAIT_MIN_WIDTH = 664.0f;
  static constexpr float PORTRAIT_MIN_HEIGHT = 1230.0f;
  // --- drag and tray ---
  static constexpr float DRAG_LIFT = 160.0f;
  static constexpr float TOUCH_DRAG_GAIN = 1.5f;
  static constexpr double PICKUP_DURATION = play::PlainHeldPiece::PICKUP_DURATION;
  static constexpr float TRAY_SCALE = 0.48f;
  static constexpr float PLAY_TRAY_ASPECT = 884.0f / 274.0f;
  static constexpr float PLAY_GEAR_SIZE = 78.0f;
  static constexpr float PLAY_SCORE_FONT_SIZE = 98.0f;
  static constexpr float PLAY_SCORE_TEXT_WIDTH = 432.0f;
  static constexpr double PLACEMENT_COUNT_TIME = 1.25;
  // --- landing ---
  static constexpr double SNAP_DURATION = 0.045;
  static constexpr double RETURN_DURATION = 0.18;
  // --- round ---
  static constexpr int RESULT_DEADLINE_MS = 2200;
  static constexpr int RECENT_SHAPES_MAX = 15;
  // --- diagnostics ---
  static constexpr double DEBUG_FRAME_SPIKE_SECONDS = 0.16;
  static constexpr std::int64_t DEBUG_DRAG_HEARTBEAT_MS = 2000;
  static constexpr std::uint64_t GENERATOR_SLICE_US = 3000;
  static constexpr int DIRECTOR_ALL_CLEAR_COOLDOWN = dealing::DIRECTOR_ALL_CLEAR_COOLDOWN;

  static constexpr engine::Vector2 NO_TARGET_POINT{-1000.0f, -1000.0f};

  explicit Game(engine::LaunchSettings launch);
  ~Game() override;

  // The starter bag lives for the run of the app, across rounds and game nodes.
  static board::StarterBag& starter_bag();

  // Deals every trio from this source instead of the dealing pipeline (tests).
  void set_trio_source(TrioSource source) { trio_source_ = std::move(source); }

  // The components of the play screen, one slot per seam. A component installed before the
  // node enters the tree takes its slot; start-up fills the slots still null with the game's
  // own components.
  play::Components& components() { return components_; }
  const play::Components& components() const { return components_; }
  // What the components read of play.
  const play::PlayView& play_view() const { return play_link_; }

  diagnostics::GameState diagnostic_game_state() const override;

  // --- read-only views for tests, tools and effects ---
  const board::BoardModel& model() const { return model_; }
  board::BoardMask board_mask() const { return model_.mask(); }
  const std::string& shell_mode() const { return shell_state_.mode; }
  int score() const { return scoring_.score; }
  int high_score() const { return saved_.high_score; }
  int combo_level() const { return scoring_.combo_level; }
  int moves_without_clear() const { return scoring_.moves_without_clear; }
  int director_moves() const { return director_.moves; }
  int offer_epoch() const { return round_.offer_epoch; }
  int result_serial() const { return round_.result_serial; }
  bool is_game_over() const { return round_.game_over; }
  bool is_result_shown() const { return components_.front_end.get().has_result(); }
  bool is_shell_busy() const { return shell_state_.busy; }
  bool is_settings_from_game() const { return shell_state_.settings_from_game; }
  bool is_placement_animating() const { return drop_.placement_animating; }
  int active_piece() const { return drag_.active_piece; }
  int active_pointer() const { return drag_.active_pointer; }
  float layout_scale() const { return layout_.layout_scale; }
  engine::Vector2 logical_size() const { return layout_.logical_size; }
  engine::Vector2 layout_origin() const { return layout_.layout_origin; }
  const board::Records& records() const { return saved_.records; }
  const std::vector<board::RunRecord>& score_records() const { return saved_.score_records; }
  // The records file's writes run on a worker; each outcome is taken at the next frame. This
  // waits for the writes on their way and takes their outcomes now.
  void finish_records_writes() { saved_.writes.finish(); }
  // Whether each write waits for its end (default: only in a headless tree), and the worker
  // itself: for tests of writes that land frames later.
  void set_records_writes_wait(bool wait) { saved_.writes_wait = wait; }
  engine::SerialWorker& records_writes() { return saved_.writes; }
  const std::vector<board::Shape>& tray_shapes() const { return tray_.shapes; }
  PieceControl* tray_piece(int slot) const;
  int starter_index() const { return model_.starter_index; }
  const themes::BoardLook& board_look() const { return board_look_; }
  int displayed_score() const;
  ScoreDisplay* score_display() const { return score_display_; }
  engine::Control* board_container() const { return board_.container; }
  engine::Control* game_gear() const { return game_gear_; }
  // The front end while it holds the front-end seam (a test may install another), else null.
  shell::FrontEndShell* shell() const;

  // --- geometry (logical units) ---
  engine::Rect2 _safe_view_rect() const;
  void _configure_viewport();
  float _board_y() const;
  engine::Vector2 _board_origin() const;
  engine::Rect2 _play_rect() const { return {{0, 0}, layout_.logical_size}; }
  engine::Rect2 _tray_bounds() const;
  engine::Rect2 _tray_slot(int index) const;
  engine::Vector2 _tray_position(int index, const PieceControl& piece) const;
  float _tray_scale_for(const PieceControl& piece) const;
  engine::Rect2 _tray_pick_rect(int index) const;
  int _pick_tray_piece(engine::Vector2 pointer) const;
  float _touch_units() const;
  // The in-game settings button (and the developer quick bar) shown or hidden.
  void _set_tools_visible(bool value);
  engine::Vector2 _local_pointer(engine::Vector2 viewport_point) const;
  engine::Vector2 _to_viewport(engine::Vector2 logical_point) const;
  engine::Vector2 _cell_center(int index) const;
  engine::Vector2 _held_piece_center() const;
  float _drag_lift_for(const PieceControl& piece) const;
  bool _can_place(const board::Shape& shape, board::Cell target) const;

  // --- shell entry points (buttons, keys) ---
  void _request_start();
  void _restart_game();
  void _show_home();
  void _navigate_back();
  void _show_ingame_settings();
  void _settings_back();
  void _resume_from_settings();
  void _restart_from_settings();
  void _home_from_settings();
  // The wipe of best score, runs and achievements; false, nothing changed, when the records
  // could not be written.
  bool _perform_progress_reset();

 protected:
  void _ready() override;
  void _process(double delta) override;
  void _input(engine::InputEvent& event) override;
  void _notification(int what) override;
  void _exit_tree() override;

 private:
  // start-up
  void _start_debug_session();
  void _debug_log(std::string_view message);
  // False in a second copy of the game: another holds the user-data folder.
  bool _take_user_data_folder();
  void _load_records();
  // A full save now, after the writes on their way; true when it was written.
  bool _save_records();
  // A full save of the records as they are now, on the records' worker.
  void _save_records_in_background();
  // The best score, runs and look history of play into the records a save writes.
  void _gather_records_for_save();
  // A save's outcome: whatever the file held counts too (raise only; play may have earned more
  // since the save began).
  void _take_records_save(bool saved, const board::Records& merged, bool dev_session);
  void _post_records_write(engine::SerialWorker::Job job);
  // The launch marker, on the records' worker.
  void _mark_app_launched();
  // After each records save: remembers whether it failed, and tells the player when it did.
  void _note_save(bool saved);
  void _apply_volume();
  void _build_board();
  void _seed_generators();
  void _create_board_frame();
  void _create_score_display();
  void _create_game_gear();
  void _setup_audio();

  // frame and notifications
  void _advance_score_counter(double delta);
  void _release_held_piece();  // the focus-loss path
  void _set_drag_input_fast(bool enabled);

  // board
  std::vector<engine::Color> _palette() const;
  void _refresh_colors();
  void _apply_starter(int index);
  void _seed_initial_board();
  void _animate_start_board();
  void _finish_start_intro();
  board::ClearResult _clear_complete_lines();
  const board::ShapeData& _shape_data(const board::Shape& shape) const;
  void _update_completion_preview();

  // tray
  engine::Task<> _spawn_pieces();
  engine::Color _next_piece_color();
  void _remember_shapes(const std::vector<board::Shape>& batch);
  void _dispose_tray();
  void _layout_tray_pieces();
  bool _tray_is_empty() const;

  // drag and drop
  void _route_pointer(engine::InputEvent& event);
  bool _start_drag(engine::Vector2 pointer, bool touch);
  void _drag_to(engine::Vector2 pointer, bool refresh_preview = true);
  board::Cell _closest_cell() const;
  void _update_preview();
  engine::Task<> _finish_drag();
  // The Lumen look's own landing; publishes its progress for the Lumen stage.
  engine::Task<> _land_lumen_piece(PieceControl& piece, engine::Vector2 target);
  // The tray tile at cell offset `point` gives its material marks to board cell `index`.
  void _transfer_material_variant(const PieceControl& piece, board::Cell point, int index);

  // score
  void _register_placement(const std::vector<int>& placed_indices,
                           const board::ClearResult& clear_result);
  void _update_hud();
  // The look's dress of the heads-up display (every heads-up update, every blend step).
  void _restyle_hud();
  void _set_displayed_score(int value);

  // round
  engine::Task<> _begin_round();
  void _reset_round_state();
  void _check_game_over();
  void _finish_run();
  engine::Task<> _show_game_over();
  void _present_result(int serial);
  void _clear_result();

  // layout
  void _on_viewport_changed();
  void _relayout_game();
  void _layout_touch_controls();
  void _size_icon_button(engine::BaseButton* button, engine::Vector2 point, float side);
  void _layout_overlay_layers();

  // the component list: each seam's component, made at its start-up step unless one was
  // installed first
  play::PlayContext _play_context();
  void _create_stage_layers();
  void _create_hud_styling();
  void _create_drop_feedback();
  void _create_combo_energy();
  void _create_combo_readout();
  void _create_line_clear_effects();
  void _create_celebration();
  void _create_director();
  void _create_haptics();
  void _create_front_end();
  void _create_diagnostic_export();
  void _create_developer_tools();
  void _create_sound();
  // The game node's variant: the clay node at its launch setting, unless one was installed.
  void _create_game_extension();
  play::FrontEndLayout _front_end_layout() const;
  void _note_look_change(int previous_look_id, std::string_view previous_name);

  // the director's move counters; its notes go to the director seam
  void _director_note_move(int lines);
  // Achievements (game_achievements.cpp): counting one placement, the delayed save on real
  // frame time, and the save still pending when the app pauses, loses focus or shuts down.
  void _advance_achievements(int lines);
  void _tick_achievement_save(double delta);
  void _flush_achievement_save();

  engine::LaunchSettings launch_;
  std::filesystem::path user_data_dir_;
  TrioSource trio_source_;
  std::unique_ptr<engine::Gui> gui_;
  std::unique_ptr<engine::Mixer> mixer_;
  std::unique_ptr<engine::AudioDevice> audio_device_;
  diagnostics::RunDiagnostics* diagnostics_ = nullptr;

  // random generators: dealing, visuals, theme
  engine::Rng generator_rng_;
  engine::Rng visual_rng_;
  engine::Rng theme_rng_;

  themes::BoardLook board_look_;
  int board_look_index_ = -1;
  TileLook tile_look_;

  // The state by concern, each struct beside the file that changes it.
  RecordsState saved_;
  board::BoardModel model_;
  BoardState board_;
  TrayState tray_;
  DragState drag_;
  DropState drop_;
  ScoreState scoring_;
  dealing::DirectorCounters director_;
  OfferState offers_;
  RoundState round_;
  ShellState shell_state_;
  LayoutState layout_;
  FrameClock clock_;
  PresentationState presentation_;

  // the heads-up display of the play screen
  ScoreDisplay* score_display_ = nullptr;
  engine::Control* game_gear_ = nullptr;

  // The components and what they see of the game; the links are declared before the look
  // switcher, which is built on the look link.
  play::Components components_;
  PlayLink play_link_{*this};
  LookLink look_link_{*this};

  // Board looks
 public:
  // Look state that lives for the whole process, across game nodes: the remembered variants,
  // the session look and the look history.
  static themes::LookVariantState& look_variants();
  static themes::ThemeSessionState& theme_session();
  const themes::LookSwitcher& look_switcher() const { return look_switcher_; }
  const themes::ThemeDraw& theme_draw() const { return theme_draw_; }
  const themes::ThemePreload& theme_preload() const { return theme_preload_; }
  const TileLook& tile_look() const { return tile_look_; }
  // The one way the look changes (session theme, board-clear reward, developer tools).
  void _set_board_look(int index, bool animate = true, bool count_change = true,
                       int neon_variant = -1);

 private:
  friend class LookLink;
  void _restore_session_look_at_startup();
  void _start_round_look();
  void _tick_board_looks(double delta);
  void _adopt_switcher_look();

  RecordsSyncedHistoryStore theme_history_store_{saved_.records, saved_.file,
                                                [this](engine::SerialWorker::Job job) {
                                                  _post_records_write(std::move(job));
                                                }};
  themes::ThemePreload theme_preload_;
  EffectWarmUp effect_warm_up_;
  themes::LookResolver look_resolver_{look_variants(), visual_rng_};
  themes::ThemeDraw theme_draw_{theme_session(), theme_rng_, &theme_history_store_};
  themes::LookSwitcher look_switcher_{look_resolver_, theme_draw_, visual_rng_, &theme_preload_,
                                      &look_link_};
  themes::SessionTheme session_theme_{theme_draw_, look_resolver_, look_switcher_};

  // Dealing pipeline
 public:
  // The pipeline that deals every trio, created at start-up.
  dealing::DealPipeline* deal_pipeline() const;
  // The dealer memory one deal hands to the next; empty at every round start.
  const dealing::NaturalState& natural_state() const;
  // Tests swap the dealer every worker job runs; an empty factory restores the real one.
  void set_worker_dealer(std::function<std::unique_ptr<dealers::Dealer>()> factory);
  int offer_prefetched_count() const { return offers_.prefetched_count; }
  int offer_fallback_count() const { return offers_.fallback_count; }
  // Frames from the start of the last tray fill to the arrival of its trio.
  int offer_last_wait_frames() const { return offers_.last_wait_frames; }

 private:
  friend class DealLink;
  struct DealLinkDeleter {
    void operator()(DealLink* link) const;
  };
  void _create_deal_pipeline();
  void _deal_frame_start(double delta);
  void _puzzle_join_jobs();
  engine::Task<std::vector<board::Shape>> _generate_solvable_trio();
  engine::Task<> _puzzle_visible_after_draw(int epoch, int serial, std::int64_t committed_us);
  void _natural_note_move(int lines);
  void _reset_deal_round();
  void _prime_offer_preview();
  void _request_offer_preview(const board::Shape& shape, board::Cell target);
  void _note_offer_drag_target(const board::Shape& shape, bool legal, board::Cell target);
  void _record_board_transition(board::BoardMask before, board::BoardMask placed,
                                board::BoardMask after, int lines, const board::Shape& shape,
                                board::Cell target);

  std::unique_ptr<DealLink, DealLinkDeleter> deal_link_;

  // Board presentation
 public:
  // The drop ghost, the drag shadow and the board accent; null before start-up.
  const feedback::PlacementGhost* placement_ghost() const { return presentation_.placement_ghost; }
  const feedback::DragShadow* drag_shadow() const { return presentation_.drag_shadow; }
  const feedback::BoardAccent* board_accent() const { return presentation_.board_accent; }
  const feedback::BoardShake& board_shake() const { return presentation_.board_shake; }

 private:
  void _create_placement_ghost();
  void _create_action_feedback();
  void _layout_board_presentation();
  // Where the combo popup rests and every plain feedback word starts.
  engine::Vector2 _combo_popup_origin() const;
  void _tick_board_presentation(double delta);
  void _reset_board_presentation();
  // shake
  void _shake_board(const feedback::ShakeRequest& request);
  void _start_horizontal_shake(float strength, float duration_scale);
  void _shake_line_clear(const board::ClearResult& result);
  void _stop_board_shake();
  // drag
  void _on_pickup_presentation(engine::Vector2 pointer);
  // The shadow of the piece in tray slot `index`, for the current look.
  void _configure_drag_shadow(int index);
  void _place_drag_shadow();
  void _update_drop_ghost(const board::Shape& shape, board::Cell target);
  void _sync_drop_ghost_validity();
  // drop
  void _on_placement_feedback(const board::ClearResult& result);
  void _on_refused_drop_feedback();
  // board accent
  void _sync_board_accent();
  void _close_board_accent();

  friend class PlayLink;
};

}  // namespace game
