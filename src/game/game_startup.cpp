// Start-up of the game node: the order matters. The board must stand at its final position
// before anything placed relative to it, the records must be loaded before any choice that
// depends on them, and the front end must exist before the home page is shown.

#include <memory>

#include "board/records.hpp"
#include "diagnostics/run_diagnostics.hpp"
#include "diagnostics/uploads/round_upload.hpp"
#include "engine/app/user_data.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/core/startup_timing.hpp"
#include "engine/render/button.hpp"
#include "engine/render/gui.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render/style_box.hpp"
#include "game/game.hpp"
#include "game/game_menu_hotkey.hpp"
#include "game/piece_control.hpp"
#include "game/style/interface_font.hpp"
#include "game/style/master_volume.hpp"
#include "game/style/ui_tokens.hpp"
#include "game/tiles/board_tile.hpp"
#include "shell/kit/button_glyphs.hpp"
#include "shell/kit/menu_buttons.hpp"
#include "shell/kit/panels.hpp"
#include "shell/text/interface_language.hpp"
#include "themes/catalog/theme_catalog.hpp"

#if PLINVOR_FEATURE_DEV
#include "dev/playtest/playtest_layer.hpp"
#include "diagnostics/platform_facts.hpp"
#include "engine/os/json.hpp"
#include "engine/os/os_info.hpp"
#endif

namespace game {

namespace {
constexpr engine::Color kFrameFill = engine::Color::hex_rgb(0x292929);
constexpr engine::Color kFrameEdge = engine::Color::hex_rgb(0x434343);
constexpr float kFrameShadow = 15.0f;
}  // namespace

Game::Game(engine::LaunchSettings launch)
    : engine::Control("Game"),
      launch_(std::move(launch)),
      board_look_(themes::DEFAULT_BOARD_LOOK),
      tile_look_(TileLook::from(board_look_, board_look_index_)) {
  set_mouse_filter(engine::MouseFilter::Ignore);
  user_data_dir_ = launch_.user_data_dir.empty() ? engine::user_data_dir() : launch_.user_data_dir;
}

Game::~Game() = default;

PieceControl* Game::tray_piece(int slot) const {
  if (slot < 0 || slot >= int(tray_.pieces.size())) return nullptr;
  return tray_.pieces[std::size_t(slot)];
}

void Game::_ready() {
  engine::SceneTree* tree = get_tree();
  // Buttons need the control layer's input stage; a tree that already has one keeps it.
  if (tree->get_gui_input_stage() == nullptr) gui_ = std::make_unique<engine::Gui>(*tree);
  // The node's own clock runs on frame time, paused or not, so deadlines are deterministic.
  clock_.processor = tree->add_frame_processor([this](double delta, bool) {
    clock_.run_time_exact_ms += delta * 1000.0;
    clock_.run_time_ms = std::int64_t(clock_.run_time_exact_ms);
    // The records writes done since the last frame hand over their outcome.
    saved_.writes.collect();
    // The achievement save waits on the same clock, so a pause never holds it back.
    _tick_achievement_save(delta);
  });

  // 1. The interface language follows the device; from here on every text shows in it.
  shell::init_device_language();
  // 2. Viewport and its size changes.
  _configure_viewport();
  // One running game per user-data folder: a second copy says so and quits before it reads
  // or writes anything there, the first copy's unclean-exit marker included.
  if (!_take_user_data_folder()) return;
  tree->size_changed.connect(this, [this] { _on_viewport_changed(); });
  // 3. Diagnostics.
  _start_debug_session();
  // 4. Records.
  {
    const engine::StartupPartTimer timer("records");
    _load_records();
  }
  saved_.writes_wait = tree->is_headless();
  // 5. Typeface and master volume.
  apply_interface_font(*this);
  _setup_audio();
  _apply_volume();
  // 6.
  _debug_log(std::string("START Plinvor renderer=") + (tree->is_headless() ? "headless" : "gl"));
  // 8. The board: 64 slots, one tile each.
  _build_board();
  // 9.
  layout_.screen_base_position = get_position();
  // 10. Generators: dealing, visuals, theme.
  _seed_generators();
  // 11. The catalog is built once for the whole process.
  (void)board::default_shape_catalog();
  // The dealing pipeline; its join node comes after the diagnostics node, so it leaves first.
  _create_deal_pipeline();
  _create_director();
  // 12. Effect layers: the juice scene (the board frame, the stage layers with the board
  // backdrop, the drop ghost, then the drop feedback's juice layer, lanes, clear ghosts and
  // clear players), the completion glows, the action feedback (drag shadow, board accent), the
  // heads-up display with its score flights, the line-clear effects and the celebration over it.
  _create_board_frame();
  _create_stage_layers();
  _create_placement_ghost();
  _create_drop_feedback();
  board_.completion_glows = std::make_unique<CompletionGlows>(*this);
  board_.completion_glows->set_board_origin(board_.container->get_position());
  _create_action_feedback();
  _create_combo_energy();
  _create_score_display();
  _create_line_clear_effects();
  _create_celebration();
#if PLINVOR_FEATURE_DEV
  // 13. A developer build's playtest recorder, before the developer tools; it takes the round
  // uploader's place, so the build queues no round summaries.
  if (components_.recorder.is_null()) {
    dev::playtest::PlaytestServices services;
    services.user_data_folder = user_data_dir_;
    services.renderer = diagnostics::engine_platform_facts()->renderer_name();
    services.model = engine::device_model();
    services.snapshot = [this] {
      if (diagnostics_ == nullptr) return engine::Json::object();
      engine::JsonParseResult snapshot =
          engine::json_parse(diagnostics::compact_json(diagnostics_->session().snapshot_json()));
      return snapshot.ok() ? std::move(*snapshot.value) : engine::Json::object();
    };
    dev::playtest::make_playtest_recorder(_play_context(), std::move(services));
  }
#endif
  // 14. The developer tools (none without the build switch).
  _create_developer_tools();
  // 15. Cell colours for the current look.
  _refresh_colors();
  // 16. The session's look, shown at once; the home page already shows it.
  _restore_session_look_at_startup();
  // 18. Lay the screen out once.
  _on_viewport_changed();
  // 19. Start-up is silent: the sound set-up's queued round sound is dropped.
  components_.sound.get().drop_queued_round_sound();
  components_.sound.get().stop_feedback();
  // 20. The uploader sends only with the player's yes; a recorder takes its place. Any other
  // stored value (none yet, "no") disables it, which empties its outbox.
  if (components_.recorder.is_null()) {
    if (components_.uploader.is_null()) {
      diagnostics::uploads::UploadServices services;
      services.user_data_folder = user_data_dir_;
      components_.uploader.refer(
          *add_child(std::make_unique<diagnostics::uploads::RoundUpload>(std::move(services))));
    }
    components_.uploader.get().set_enabled(saved_.records.development_data_choice == "yes");
  }
  // 21. Haptics, the front end, the report export's dialogs above it and the home page.
  _create_haptics();
  _create_front_end();
  _create_diagnostic_export();
  _show_home();
  _layout_overlay_layers();
  // 22. Launch marker; it writes the look history too.
  store_history_in_records(theme_session().history, saved_.records);
  _mark_app_launched();
  // 23. The recorder's consent once the frame is done, or the data page at the first launch.
  if (!components_.recorder.is_null()) {
    if (components_.recorder.get().consent().empty()) {
      call_deferred([this] { components_.recorder.get().ask_consent(); });
    }
  } else if (saved_.records.development_data_choice.empty()) {
    components_.front_end.get().show_development_data_page(true);
  }
  // 24.
  int occupied = 0;
  for (bool cell : model_.occupied) occupied += cell ? 1 : 0;
  _debug_log("START abgeschlossen | belegte Felder=" + std::to_string(occupied));
  // 25. The game node's variant follows the start-up.
  _create_game_extension();
}

void Game::_start_debug_session() {
  auto node = std::make_unique<diagnostics::RunDiagnostics>(user_data_dir_.string(), this);
  node->set_name(diagnostics::kDiagnosticsNodeName);
  node->set_process_mode(engine::ProcessMode::Always);
  diagnostics_ = add_child(std::move(node));
}

void Game::_debug_log(std::string_view message) {
  if (diagnostics_ != nullptr) diagnostics_->checkpoint(message);
}

void Game::_setup_audio() {
  mixer_ = std::make_unique<engine::Mixer>();
  audio_device_ = std::make_unique<engine::AudioDevice>(*mixer_);
  if (launch_.audio_capture) {
    audio_device_->set_offline_capture(launch_.audio_capture);
  } else if (!get_tree()->is_headless()) {
    audio_device_->open();
  }
  // The players, the voice builder and the routing of every sound event.
  _create_sound();
}

void Game::_apply_volume() {
  if (!mixer_) return;
  apply_volume(*mixer_, saved_.records.setting_muted);
}

void Game::_seed_generators() {
  const auto seed = [](engine::Rng& rng, const std::optional<std::uint64_t>& value) {
    if (value) {
      rng.seed(*value);
    } else {
      rng.randomize();
    }
  };
  seed(generator_rng_, launch_.seeds.deal);
  seed(visual_rng_, launch_.seeds.visual);
  seed(theme_rng_, launch_.seeds.theme);
}

void Game::_build_board() {
  auto grid = std::make_unique<engine::Control>("Board");
  grid->set_mouse_filter(engine::MouseFilter::Ignore);
  grid->set_size({BOARD_SIDE, BOARD_SIDE});
  board_.container = add_child(std::move(grid));
  board_.container->set_position(_board_origin());
  board_.cells.clear();
  for (int i = 0; i < GRID_SIZE * GRID_SIZE; ++i) {
    // The slot holds the tile in place; effects offset or scale the tile inside its slot.
    auto slot = std::make_unique<engine::Control>("Slot" + std::to_string(i));
    slot->set_mouse_filter(engine::MouseFilter::Ignore);
    slot->set_size({CELL_SIZE, CELL_SIZE});
    slot->set_position({float(i % GRID_SIZE) * STEP, float(i / GRID_SIZE) * STEP});
    engine::Control* slot_ptr = board_.container->add_child(std::move(slot));
    BoardTile* tile = slot_ptr->add_child(make_square(EMPTY_CELL_COLOR, false, tile_look_));
    tile->board_index = i;
    tile->set_meta("board_index", i);
    board_.cells.push_back(tile);
  }
  model_ = board::BoardModel{};
}

void Game::_create_board_frame() {
  // The frame panel around the board; the look switch restyles it to the look's frame.
  auto frame = std::make_unique<engine::Panel>();
  frame->set_name("BoardFrame");
  frame->set_style(shell::style_box(kFrameFill, 12, kFrameEdge, kFrameShadow));
  frame->set_mouse_filter(engine::MouseFilter::Ignore);
  frame->set_size({BOARD_SIDE + 20, BOARD_SIDE + 20});
  frame->set_z_index(-3);
  board_.frame = add_child(std::move(frame));
  board_.frame->set_position(board_.container->get_position() - engine::Vector2{10, 10});
  // Between moves the cells and the frame rest: each is drawn from a picture of itself, made
  // again only once it has changed and rested (see CanvasItem::set_cached).
  for (BoardTile* cell : board_.cells) {
    if (auto* slot = dynamic_cast<engine::CanvasItem*>(cell->get_parent())) slot->set_cached(true);
  }
  board_.frame->set_cached(true);
}

void Game::_create_score_display() {
  _create_hud_styling();
  auto display = std::make_unique<ScoreDisplay>([this] {
    ScoreDisplayModel m;
    m.score = scoring_.score;
    m.high_score = saved_.high_score;
    m.round_best_before = round_.round_best_before;
    m.round_running = shell_state_.mode == "play" && !round_.game_over;
    m.practice_round = round_.dev_session;
    m.combo_level = scoring_.combo_level;
    m.reduced_motion = saved_.records.setting_reduced_motion;
    m.toybox_look = board_look_.toybox;
    m.director_moves = director_.moves;
    m.last_reward_move = scoring_.last_reward_move;
    m.layout_width = layout_.logical_size.x;
    m.board_position =
        board_.container != nullptr ? board_.container->get_position() : _board_origin();
    return m;
  });
  display->set_name("ScoreDisplay");
  display->set_mouse_filter(engine::MouseFilter::Ignore);
  score_display_ = add_child(std::move(display));
  score_display_->create_hud();
  score_display_->set_accents(&components_.hud.get());
  score_display_->set_plate_sound([this] { components_.sound.get().score_points(); });
  _create_combo_readout();
  _create_game_gear();
  _update_hud();
}

void Game::_create_game_gear() {
  // A menu press button with the gear glyph; the look's HUD styling gives it its ink and skin.
  std::unique_ptr<shell::MenuPressButton> gear =
      shell::make_menu_button([this] { return !saved_.records.setting_reduced_motion; });
  gear->set_name("GameSettings");
  gear->set_position({644, 24});
  gear->set_size({48, 48});
  gear->set_z_index(Z_HUD + 2);
  gear->set_tooltip_text("Einstellungen");
  gear->set_default_cursor_shape(engine::CursorShape::PointingHand);
  engine::ButtonStyles& styles = gear->styles();
  styles.normal = styles.hover = styles.pressed = styles.hover_pressed = styles.disabled =
      std::make_shared<engine::StyleBoxEmpty>();
  styles.focus = nullptr;
  gear->pressed.connect([this] {
    components_.sound.get().button_tick();
    _show_ingame_settings();
  });
  shell::MenuPressButton* placed = add_child(std::move(gear));
  shell::GlyphPlace place;
  place.tokens = ui_tokens(board_look_, board_look_index_);
  place.shell = shell_colors(place.tokens);
  place.look_id = board_look_index_;
  shell::butter_glyph(*placed, "gear", {9, 9}, {29, 29}, place);
  game_gear_ = placed;
  game_gear_->hide();
  add_child(std::make_unique<GameMenuHotkey>(*this));
}

}  // namespace game
