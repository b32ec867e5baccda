#pragma once
// The game node: one full-screen control covering the logical play layout. It owns the whole
// state of the program (board, tray, round and shell state, settings and records) and creates
// every long-lived component itself. Its member functions live in several files by concern:
// start-up, frame loop, shutdown, board, tray, drag, drop, score, round, layout, settings.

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
#include "diagnostics/game_state.hpp"
#include "engine/app/launch_settings.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/os/rng.hpp"
#include "engine/render/control.hpp"
#include "engine/time/task.hpp"
#include "feedback/board_shake.hpp"
#include "game/hud/score_display.hpp"
#include "game/look_history_store.hpp"
#include "game/tiles/cell_color.hpp"
#include "game/tiles/line_glow.hpp"
#include "game/tiles/tile_look.hpp"
#include "themes/catalog/session_theme.hpp"
#include "themes/shared/board_look.hpp"

namespace engine {
class Gui;
class Tween;
class Label;
class CanvasLayer;
}  // namespace engine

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
class JuiceSink;
class PlacementGhost;
struct RingRequest;
}  // namespace feedback
namespace game {
class JuiceLayer;
}

namespace game {

class BoardTile;
class PieceControl;
class PlainShell;

// What deals a trio for a board; the dealing pipeline's seam. Returns the shapes in display
// order, or an empty list when no trio can be dealt (the round then ends).
using TrioSource = std::function<std::vector<board::Shape>(board::BoardMask board)>;

class Game : public engine::Control,
             public diagnostics::GameStateSource,
             public themes::LookSwitchTarget {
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
  static constexpr int FRONT_END_LAYER = 70;
  // --- portrait layout ---
  static constexpr float PORTRAIT_MIN_WIDTH = 664.0f;
  static constexpr float PORTRAIT_MIN_HEIGHT = 1230.0f;
  // --- drag and tray ---
  static constexpr float DRAG_LIFT = 160.0f;
  static constexpr float TOUCH_DRAG_GAIN = 1.5f;
  static constexpr double PICKUP_DURATION = 0.045;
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
  static constexpr double GAMEOVER_FILL_WAIT = 0.90;
  static constexpr double GAMEOVER_FILL_TAIL = 0.64;
  // --- diagnostics ---
  static constexpr double DEBUG_FRAME_SPIKE_SECONDS = 0.16;
  static constexpr std::int64_t DEBUG_DRAG_HEARTBEAT_MS = 2000;
  static constexpr std::uint64_t GENERATOR_SLICE_US = 3000;
  static constexpr int DIRECTOR_ALL_CLEAR_COOLDOWN = 6;

  static constexpr engine::Vector2 NO_TARGET_POINT{-1000.0f, -1000.0f};

  explicit Game(engine::LaunchSettings launch);
  ~Game() override;

  // The starter bag lives for the run of the app, across rounds and game nodes.
  static board::StarterBag& starter_bag();

  // Deals every trio from this source instead of the dealing pipeline (tests).
  void set_trio_source(TrioSource source) { trio_source_ = std::move(source); }

  diagnostics::GameState diagnostic_game_state() const override;

  // --- read-only views for tests, tools and effects ---
  const board::BoardModel& model() const { return model_; }
  board::BoardMask board_mask() const { return model_.mask(); }
  const std::string& shell_mode() const { return shell_mode_; }
  int score() const { return score_; }
  int high_score() const { return high_score_; }
  int combo_level() const { return combo_level_; }
  int moves_without_clear() const { return moves_without_clear_; }
  int director_moves() const { return director_moves_; }
  int offer_epoch() const { return offer_epoch_; }
  int result_serial() const { return result_serial_; }
  bool is_game_over() const { return game_over_; }
  bool is_result_shown() const { return end_overlay_ != nullptr; }
  bool is_shell_busy() const { return shell_busy_; }
  bool is_settings_from_game() const { return settings_from_game_; }
  bool is_placement_animating() const { return placement_animating_; }
  int active_piece() const { return active_piece_; }
  int active_pointer() const { return active_pointer_; }
  float layout_scale() const { return layout_scale_; }
  engine::Vector2 logical_size() const { return logical_size_; }
  engine::Vector2 layout_origin() const { return layout_origin_; }
  const board::Records& records() const { return records_; }
  const std::vector<board::RunRecord>& score_records() const { return score_records_; }
  const std::vector<board::Shape>& tray_shapes() const { return shapes_; }
  PieceControl* tray_piece(int slot) const;
  int starter_index() const { return model_.starter_index; }
  const themes::BoardLook& board_look() const { return board_look_; }
  int displayed_score() const;
  ScoreDisplay* score_display() const { return score_display_; }
  engine::Control* board_container() const { return board_; }
  engine::Control* game_gear() const { return game_gear_; }
  PlainShell* shell() const { return shell_; }

  // --- geometry (logical units) ---
  engine::Rect2 _safe_view_rect() const;
  void _configure_viewport();
  float _board_y() const;
  engine::Vector2 _board_origin() const;
  engine::Rect2 _play_rect() const { return {{0, 0}, logical_size_}; }
  engine::Rect2 _tray_bounds() const;
  engine::Rect2 _tray_slot(int index) const;
  engine::Vector2 _tray_position(int index, const PieceControl& piece) const;
  float _tray_scale_for(const PieceControl& piece) const;
  engine::Rect2 _tray_pick_rect(int index) const;
  int _pick_tray_piece(engine::Vector2 pointer) const;
  float _touch_units() const;
  engine::Vector2 _local_pointer(engine::Vector2 viewport_point) const;
  engine::Vector2 _to_viewport(engine::Vector2 logical_point) const;
  engine::Vector2 _cell_center(int index) const;
  engine::Vector2 _held_piece_center() const;
  float _drag_lift_for(const PieceControl& piece) const;
  bool _can_place(const board::Shape& shape, board::Cell target) const;

  // A dealer running on the main thread awaits this at intervals: once its slice (3 ms, 6 ms
  // while a refill that missed the offer cache is awaited) is used up, a frame goes through.
  engine::Task<> _generator_checkpoint();
  void _begin_generator_slice();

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
  void _load_records();
  bool _save_records();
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
  void _animate_tray_entry();
  void _layout_tray_pieces();
  bool _tray_is_empty() const;

  // drag and drop
  void _route_pointer(engine::InputEvent& event);
  bool _start_drag(engine::Vector2 pointer, bool touch);
  void _drag_to(engine::Vector2 pointer, bool refresh_preview = true);
  board::Cell _closest_cell() const;
  void _update_preview();
  engine::Task<> _finish_drag();

  // score
  void _register_placement(const std::vector<int>& placed_indices,
                           const board::ClearResult& clear_result);
  void _update_hud();
  void _set_displayed_score(int value);

  // round
  engine::Task<> _begin_round();
  void _reset_round_state();
  void _check_game_over();
  void _finish_run();
  engine::Task<> _show_game_over();
  engine::Task<> _animate_gameover_fill();
  void _present_result(int serial);
  void _clear_result();

  // layout
  void _on_viewport_changed();
  void _relayout_game();
  void _layout_touch_controls();
  void _layout_overlay_layers();

  // stand-ins for subsystems that have not landed; each is the least that keeps play going
  void _play_pickup_sound() {}
  void _placement_haptic(int lines, bool board_clear) { (void)lines, (void)board_clear; }
  void _director_note_move(int lines);
  void _rhythm_reset() {}
  void _begin_opening_script() {}
  void _rhythm_after_move() {}
  void _note_space_transition() {}
  void _reward_cleanup_note() {}
  void _sync_combo_lights() {}
  void _animate_line_clear(const board::ClearResult& result) { (void)result; }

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

  // records and settings
  std::unique_ptr<board::RecordsFile> records_file_;
  board::Records records_;
  int high_score_ = 0;
  int loaded_high_score_ = 0;
  std::vector<board::RunRecord> score_records_;

  // board
  board::BoardModel model_;
  engine::Control* board_ = nullptr;
  engine::Control* board_frame_ = nullptr;
  std::vector<BoardTile*> cells_;
  CellShading cell_shading_;
  TileLook tile_look_;
  mutable board::ShapeDataCache shape_cache_;
  std::shared_ptr<engine::Tween> start_intro_tween_;
  bool start_intro_running_ = false;
  std::vector<int> completion_highlight_indices_;

  // tray
  std::vector<PieceControl*> pieces_;
  std::vector<board::Shape> shapes_;
  std::vector<engine::Color> piece_colors_;
  std::vector<engine::Color> palette_bag_;
  std::vector<int> recent_shapes_;
  std::vector<std::shared_ptr<engine::Tween>> tray_entry_tweens_;
  bool generating_pieces_ = false;
  int offer_prefetched_count_ = 0;
  int offer_fallback_count_ = 0;
  bool offer_fast_ = false;
  std::int64_t offer_last_ms_ = 0;

  // drag
  int active_piece_ = -1;
  int active_pointer_ = -1;  // -1 none, -2 the real mouse, 0 and up a touch index
  engine::Vector2 drag_pointer_;
  engine::Vector2 drag_viewport_pointer_;
  engine::Vector2 drag_origin_viewport_;
  engine::Vector2 drag_origin_center_viewport_;
  float drag_motion_gain_ = 1.0f;
  double pickup_progress_ = 0.0;
  bool drag_input_owned_ = false;
  bool drag_input_previous_ = true;
  int preview_cache_piece_ = -1;
  board::Cell preview_cache_target_{-1000, -1000};
  std::vector<int> preview_indices_;
  bool preview_is_valid_ = false;
  int debug_drag_preview_rebuilds_ = 0;
  std::int64_t debug_last_drag_heartbeat_ms_ = 0;
  std::int64_t debug_last_frame_spike_ms_ = -100000;

  // drop
  bool placement_animating_ = false;
  std::uint64_t generator_slice_started_us_ = 0;
  int placement_palette_serial_ = 0;
  int debug_move_id_ = 0;
  std::int64_t puzzle_drop_us_ = 0;
  bool puzzle_shutdown_ = false;

  // score and combo
  int score_ = 0;
  int combo_level_ = 0;
  int moves_without_clear_ = 4;
  int max_combo_ = 0;
  int total_cleared_lines_ = 0;
  int feedback_last_lines_ = 0;
  int feedback_serial_ = 0;
  int director_moves_ = 0;
  // Director counters: kept current, read only by the director, which no path selects.
  double director_clear_rate_ = 0.30;
  int director_drought_ = 0;
  bool director_relief_pending_ = false;
  int director_all_clear_cooldown_ = 0;
  int last_reward_move_ = -1;
  int qualified_board_clears_ = 0;
  double score_heart_hit_ = 0.0;
  ScoreDisplay* score_display_ = nullptr;
  engine::Label* combo_label_ = nullptr;  // stand-in combo readout
  std::unique_ptr<CompletionGlows> completion_glows_;

  // round and shell
  std::string shell_mode_ = "home";
  bool shell_busy_ = false;
  bool restarting_ = false;
  bool game_over_ = false;
  int offer_epoch_ = 0;
  int result_serial_ = 0;
  bool result_pending_ = false;
  std::int64_t result_deadline_ = 0;
  int round_best_before_ = 0;
  bool run_initialized_ = false;
  bool dev_session_ = false;
  bool settings_from_game_ = false;
  bool app_in_foreground_ = true;
  engine::Control* end_overlay_ = nullptr;
  std::vector<engine::Control*> gameover_fill_;
  engine::Control* game_gear_ = nullptr;
  PlainShell* shell_ = nullptr;  // the stand-in front end, a child

  // layout
  engine::Vector2 logical_size_{720.0f, 1280.0f};
  float layout_scale_ = 1.0f;
  engine::Vector2 layout_origin_;
  engine::Vector2 screen_base_position_;

  // time since start-up, from frame deltas so that tests and headless runs are deterministic
  // (also while the tree is paused).
  std::int64_t run_time_ms_ = 0;
  double run_time_exact_ms_ = 0.0;
  std::uint64_t clock_processor_ = 0;
  std::int64_t last_navigate_back_ms_ = -100000;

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
  bool developer_acted_this_round() const override { return dev_session_; }
  void relayout_for_retro() override;
  void recolor_tray() override;
  void recolor_board_cells() override;
  void rebuild_drop_preview() override;
  void apply_look_colors(const themes::ScreenColors& colors, const themes::FrameStyle& frame,
                         const themes::BoardLook& target, float wave_progress) override;
  void _create_look_stand_ins();
  void _restore_session_look_at_startup();
  void _start_round_look();
  void _change_look_after_board_clear();
  void _tick_board_looks(double delta);
  void _adopt_switcher_look();
  void _sync_look_stand_ins();

  RecordsSyncedHistoryStore theme_history_store_{records_, records_file_};
  themes::ThemePreload theme_preload_;
  themes::LookResolver look_resolver_{look_variants(), visual_rng_};
  themes::ThemeDraw theme_draw_{theme_session(), theme_rng_, &theme_history_store_};
  themes::LookSwitcher look_switcher_{look_resolver_, theme_draw_, visual_rng_, &theme_preload_,
                                      this};
  themes::SessionTheme session_theme_{theme_draw_, look_resolver_, look_switcher_};
  class LookStandInBackdrop* stand_in_backdrop_ = nullptr;
  class LookStandInStage* stand_in_stage_ = nullptr;

  // Dealing pipeline
 public:
  // The pipeline that deals every trio, created at start-up.
  dealing::DealPipeline* deal_pipeline() const;
  // The dealer memory one deal hands to the next; empty at every round start.
  const dealing::NaturalState& natural_state() const;
  // Tests swap the dealer every worker job runs; an empty factory restores the real one.
  void set_worker_dealer(std::function<std::unique_ptr<dealers::Dealer>()> factory);
  int offer_prefetched_count() const { return offer_prefetched_count_; }
  int offer_fallback_count() const { return offer_fallback_count_; }
  // Frames from the start of the last tray fill to the arrival of its trio.
  int offer_last_wait_frames() const { return offer_last_wait_frames_; }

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
  int generating_epoch_ = -1;  // the round epoch of the tray fill that set generating_pieces_
  int offer_last_wait_frames_ = 0;
  double puzzle_refill_worst_ms_ = 0.0;
  bool puzzle_waiting_visible_ = false;

  // Board presentation
 public:
  // The drop ghost, the drag shadow, the board accent and the juice layer; null before start-up.
  const feedback::PlacementGhost* placement_ghost() const { return placement_ghost_; }
  const feedback::DragShadow* drag_shadow() const { return drag_shadow_; }
  const feedback::BoardAccent* board_accent() const { return board_accent_; }
  const JuiceLayer* juice_layer() const { return juice_layer_; }
  const feedback::BoardShake& board_shake() const { return board_shake_; }
  // Every spark and ring also goes to `sink` (tests); null stops that.
  void set_juice_observer(feedback::JuiceSink* sink) { juice_observer_ = sink; }

 private:
  void _create_board_presentation();
  void _layout_board_presentation();
  void _tick_board_presentation(double delta);
  void _reset_board_presentation();
  // shake
  void _shake_board(const feedback::ShakeRequest& request);
  void _start_horizontal_shake(float strength, float duration_scale);
  void _shake_line_clear(const board::ClearResult& result);
  void _stop_board_shake();
  // drag
  void _on_pickup_presentation(engine::Vector2 pointer);
  void _configure_drag_shadow();
  void _place_drag_shadow();
  void _update_drop_ghost(const board::Shape& shape, board::Cell target);
  void _sync_drop_ghost_validity();
  // drop
  void _on_placement_feedback(const std::vector<int>& placed, const board::ClearResult& result);
  void _on_refused_drop_feedback();
  void _placement_particles(const std::vector<int>& indices, engine::Color tint, int lines);
  void _juice_ring(const feedback::RingRequest& request);
  // board accent
  void _sync_board_accent();
  void _close_board_accent();

  feedback::BoardShake board_shake_;
  feedback::PlacementGhost* placement_ghost_ = nullptr;
  feedback::DragShadow* drag_shadow_ = nullptr;
  feedback::BoardAccent* board_accent_ = nullptr;
  JuiceLayer* juice_layer_ = nullptr;
  feedback::JuiceSink* juice_observer_ = nullptr;
  int accent_synced_look_ = -1000;  // the look and motion setting the accent was last set for
  bool accent_synced_reduced_ = false;

  friend class PlainShell;
};

}  // namespace game
