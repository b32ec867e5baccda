/*
 * Answers each question by reading the game's state structs at the moment of the call, and turns
 * each command into a call of the game's own functions or a small write to those structs. Nothing
 * is cached, so two reads can differ if the game changed in between. Starts of a round share the
 * flags busy and restarting: they are tested before they are set, and a start that finds one of
 * them up is dropped. For developer edits, prepare_board_edit() settles running feedback first, so
 * that the calls that set the board, clear lines and score work on a quiet presentation.
 */
#include "game/play_link.hpp"

#include <algorithm>

#include "dealing/deal_pipeline.hpp"
#include "dealing/developer_replay.hpp"
#include "diagnostics/run_diagnostics.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/time/clock.hpp"
#include "feedback/nodes/drag_shadow.hpp"
#include "feedback/nodes/placement_ghost.hpp"
#include "game/game.hpp"
#include "game/hud/score_display.hpp"
#include "game/piece_control.hpp"

namespace game {

// --- the view ---

const board::BoardModel& PlayLink::model() const {
  // A reference to the live model: a caller that keeps it sees later moves too, whereas
  // board_mask() hands out a value.
  return game_.model_;
}

board::BoardMask PlayLink::board_mask() const {
  return game_.model_.mask();
}

const std::vector<int>& PlayLink::completion_highlight_indices() const {
  return game_.board_.completion_highlight_indices;
}

play::BoardNodes PlayLink::board_nodes() const {
  // The container may be null, a case board_rect() also allows for, so callers test these nodes
  // before use.
  return {game_.board_.container, game_.board_.frame, game_.board_.cells,
          game_.presentation_.board_accent};
}

engine::Control* PlayLink::tray_piece_node(int slot) const {
  return game_.tray_piece(slot);
}

std::optional<float> PlayLink::tray_piece_rest_top(int slot) const {
  const PieceControl* piece = game_.tray_piece(slot);
  if (piece == nullptr) return std::nullopt;
  // Worked out from the slot and the piece, not read from the node's own position. An empty slot
  // gives nullopt because 0 would be a valid coordinate.
  return game_._tray_position(slot, *piece).y;
}

play::HudNodes PlayLink::hud_nodes() const {
  play::HudNodes nodes;
  nodes.score_display = game_.score_display_;
  nodes.gear = game_.game_gear_;
  // Without a score display the label, group and crown fields keep the defaults of HudNodes. The
  // combo nodes below come from another component and are filled in either way.
  if (ScoreDisplay* display = game_.score_display_) {
    nodes.score_label = display->score_label();
    nodes.best_label = display->best_label();
    nodes.best_group = display->best_record_group();
    nodes.crown = display->crown_icon();
  }
  const play::ComboFeedback& words = game_.components_.combo_feedback.get();
  nodes.multiplier_badge = words.multiplier_badge();
  nodes.combo_number = words.popup_combo_number();
  nodes.line_title = words.popup_line_title();
  return nodes;
}

engine::Rect2 PlayLink::board_rect() const {
  // The node's actual position wins over the computed origin, so the rectangle follows the
  // container wherever it has been moved. The size is the fixed board side in both cases;
  // layout_scale() is not applied here.
  const engine::Vector2 origin = game_.board_.container != nullptr
                                     ? game_.board_.container->get_position()
                                     : game_._board_origin();
  return {origin, {Game::BOARD_SIDE, Game::BOARD_SIDE}};
}

engine::Vector2 PlayLink::cell_center(int index) const {
  return game_._cell_center(index);
}

engine::Vector2 PlayLink::combo_popup_origin() const {
  return game_._combo_popup_origin();
}

engine::Rect2 PlayLink::tray_bounds() const {
  return game_._tray_bounds();
}

float PlayLink::layout_scale() const {
  return game_.layout_.layout_scale;
}

engine::Vector2 PlayLink::logical_size() const {
  return game_.layout_.logical_size;
}

engine::Vector2 PlayLink::layout_origin() const {
  return game_.layout_.layout_origin;
}

engine::Rect2 PlayLink::safe_view_rect() const {
  return game_._safe_view_rect();
}

std::optional<engine::Vector2> PlayLink::screen_point(engine::Vector2 logical) const {
  // Gives the point as a fraction of the viewport: in a viewport of 1000 by 2000, a point that
  // maps to (500, 500) becomes (0.5, 0.25). Nothing clamps it, so points off the screen fall
  // outside 0 to 1.
  const engine::SceneTree* tree = game_.get_tree();
  if (tree == nullptr) return std::nullopt;
  const engine::Vector2i size = tree->get_viewport_size();
  // An empty viewport would mean a division by zero below.
  if (size.x <= 0 || size.y <= 0) return std::nullopt;
  return game_._to_viewport(logical) / engine::Vector2(float(size.x), float(size.y));
}

int PlayLink::look_id() const {
  return game_.board_look_index_;
}

const themes::BoardLook& PlayLink::board_look() const {
  return game_.board_look_;
}

themes::ScreenColors PlayLink::screen_colors() const {
  return game_.look_switcher_.screen_colors();
}

int PlayLink::pencil_style() const {
  return game_.look_switcher_.dev_pencil_hatch_style;
}

themes::LookVariantState PlayLink::look_variants() const {
  // Comes from a static function of Game, so it does not depend on which game this link was built
  // for; neon_variant() reads the same source.
  return Game::look_variants();
}

int PlayLink::neon_variant() const {
  return Game::look_variants().session_neon_variant;
}

int PlayLink::score() const {
  return game_.scoring_.score;
}

int PlayLink::high_score() const {
  return game_.saved_.high_score;
}

int PlayLink::round_best_before() const {
  return game_.round_.round_best_before;
}

int PlayLink::combo_level() const {
  return game_.scoring_.combo_level;
}

int PlayLink::moves_without_clear() const {
  return game_.scoring_.moves_without_clear;
}

int PlayLink::max_combo() const {
  return game_.scoring_.max_combo;
}

int PlayLink::total_cleared_lines() const {
  return game_.scoring_.total_cleared_lines;
}

int PlayLink::qualified_board_clears() const {
  return game_.scoring_.qualified_board_clears;
}

int PlayLink::director_moves() const {
  return game_.director_.moves;
}

int PlayLink::last_reward_move() const {
  return game_.scoring_.last_reward_move;
}

int PlayLink::feedback_serial() const {
  return game_.scoring_.feedback_serial;
}

int PlayLink::feedback_last_lines() const {
  return game_.scoring_.feedback_last_lines;
}

const std::vector<board::Shape>& PlayLink::tray_shapes() const {
  return game_.tray_.shapes;
}

bool PlayLink::tray_slot_filled(int slot) const {
  // The piece node decides whether a slot is filled, not the list behind tray_shapes().
  return game_.tray_piece(slot) != nullptr;
}

play::HeldPiece PlayLink::held_piece() const {
  play::HeldPiece held;
  // With nothing held, tray_piece() gives null and the caller gets a HeldPiece with its default
  // values.
  const PieceControl* piece = game_.tray_piece(game_.drag_.active_piece);
  if (piece == nullptr) return held;
  held.slot = game_.drag_.active_piece;
  held.shape = piece->shape();
  held.color = piece->color();
  held.pickup_progress = game_.drag_.pickup_progress;
  held.center = game_._held_piece_center();
  // The cached target belongs to the slot it was worked out for. Without this test, a piece just
  // picked up could show the target of the one held before it.
  if (game_.drag_.preview_cache_piece == held.slot) held.target = game_.drag_.preview_cache_target;
  held.target_valid = game_.drag_.preview_is_valid;
  return held;
}

play::LumenLanding PlayLink::lumen_landing() const {
  return {game_.drop_.lumen_landing_index, game_.drop_.lumen_landing_progress};
}

const std::string& PlayLink::shell_mode() const {
  return game_.shell_state_.mode;
}

bool PlayLink::is_game_over() const {
  return game_.round_.game_over;
}

bool PlayLink::is_shell_busy() const {
  return game_.shell_state_.busy;
}

bool PlayLink::is_settings_from_game() const {
  return game_.shell_state_.settings_from_game;
}

bool PlayLink::is_placement_animating() const {
  return game_.drop_.placement_animating;
}

bool PlayLink::is_generating_pieces() const {
  return game_.tray_.generating_pieces;
}

bool PlayLink::is_practice_round() const {
  // Developer commands raise this flag: mark_developer_round(), prepare_board_edit() and
  // start_developer_replay() all set it.
  return game_.round_.dev_session;
}

bool PlayLink::is_run_initialized() const {
  return game_.round_.run_initialized;
}

std::optional<engine::Color> PlayLink::tray_piece_color(int slot) const {
  const PieceControl* piece = game_.tray_piece(slot);
  if (piece == nullptr) return std::nullopt;
  return piece->color();
}

std::vector<engine::CanvasItem*> PlayLink::layers_under_3d() const {
  std::vector<engine::CanvasItem*> layers = game_.components_.stage.get().layers_under_3d();
  // The stage's own layers come first, then these two. Both pointers start out null in
  // PresentationState, so the list can hold null entries.
  layers.push_back(game_.presentation_.drag_shadow);
  layers.push_back(game_.presentation_.placement_ghost);
  return layers;
}

bool PlayLink::is_result_pending() const {
  return game_.round_.result_pending;
}

bool PlayLink::app_in_foreground() const {
  return game_.shell_state_.app_in_foreground;
}

int PlayLink::offer_epoch() const {
  return game_.round_.offer_epoch;
}

int PlayLink::result_serial() const {
  return game_.round_.result_serial;
}

int PlayLink::debug_move_id() const {
  return game_.drop_.debug_move_id;
}

const board::Records& PlayLink::records() const {
  return game_.saved_.records;
}

bool PlayLink::reduced_motion() const {
  // The same field that set_setting() writes, so a change shows at the next read, even if saving
  // it failed.
  return game_.saved_.records.setting_reduced_motion;
}

// --- shell commands ---

void PlayLink::request_start() {
  game_._request_start();
}

bool PlayLink::hold_for_home_start() {
  // A refusal leaves the flag as it was, because it then belongs to whoever raised it. On true the
  // caller owns busy and gives it back with release_home_start().
  if (game_.shell_state_.busy || game_.round_.restarting) return false;
  game_.shell_state_.busy = true;
  return true;
}

void PlayLink::release_home_start() {
  // Clears the flag without asking who set it. Call it only after hold_for_home_start() returned
  // true, or a start still running loses its guard.
  game_.shell_state_.busy = false;
}

void PlayLink::restart() {
  game_._restart_game();
}

void PlayLink::go_home() {
  game_._show_home();
}

void PlayLink::navigate_back() {
  game_._navigate_back();
}

void PlayLink::open_ingame_settings() {
  game_._show_ingame_settings();
}

void PlayLink::resume_from_settings() {
  game_._resume_from_settings();
}

void PlayLink::restart_from_settings() {
  game_._restart_from_settings();
}

void PlayLink::home_from_settings() {
  game_._home_from_settings();
}

void PlayLink::settings_back() {
  game_._settings_back();
}

void PlayLink::release_held_piece() {
  game_._release_held_piece();
}

// --- look commands ---

void PlayLink::switch_look(int look_id, bool animate, bool count_change, int neon_variant) {
  game_._set_board_look(look_id, animate, count_change, neon_variant);
}

void PlayLink::mark_developer_round() {
  // One way only: this class has no call that lowers the flag again.
  game_.round_.dev_session = true;
}

int PlayLink::draw_next_look() {
  // Only draws: the current look goes in as the starting point and the new id comes back. The
  // board changes when the caller passes that id to switch_look().
  return game_.theme_draw_._next_random_theme(game_.board_look_index_);
}

// --- settings commands ---

bool PlayLink::set_setting(play::Setting setting, bool value) {
  board::Records& records = game_.saved_.records;
  // The value changes in memory first and is saved afterwards. The result tells about the save
  // alone, so on false the new setting still holds for this run.
  switch (setting) {
    case play::Setting::Muted:
      records.setting_muted = value;
      // The sound level has to be pushed out at once; the other settings are just stored here.
      game_._apply_volume();
      break;
    case play::Setting::ReducedMotion:
      records.setting_reduced_motion = value;
      break;
    case play::Setting::Haptics:
      records.setting_haptics = value;
      break;
    case play::Setting::DeveloperQuickBar:
      records.dev_quick_enabled = value;
      break;
  }
  return game_._save_records();
}

bool PlayLink::set_development_data_choice(std::string_view choice) {
  // The view is copied into a string of its own, so the caller's text need not outlive the call.
  game_.saved_.records.development_data_choice = std::string(choice);
  // Stored first, so a failed save still leaves the choice in force for this run; "no" deletes
  // every record still waiting.
  const bool saved = game_._save_records();
  // Only the exact text "yes" turns the uploader on; "Yes" or an empty choice turns it off.
  game_.components_.uploader.get().set_enabled(choice == "yes");
  return saved;
}

bool PlayLink::save_records() {
  return game_._save_records();
}

bool PlayLink::perform_progress_reset() {
  return game_._perform_progress_reset();
}

// --- the loading-timing hook ---

void PlayLink::record_loading_timing(std::string_view stage, std::uint64_t started_ms,
                                     int look_id) {
  const std::uint64_t now = engine::ticks_msec();
  // The times are unsigned, so a start later than now would wrap to a huge number. Started at 480
  // and now 500 gives 20; started at 500 and now 480 gives 0.
  const std::int64_t elapsed = now > started_ms ? std::int64_t(now - started_ms) : 0;
  // Diagnostics are optional, while the recorder below gets the timing in every case.
  if (game_.diagnostics_ != nullptr) {
    game_.diagnostics_->record("loading_timing", stage,
                               diagnostics::Json{{"ms", elapsed}, {"theme", look_id}});
  }
  game_.components_.recorder.get().loading_timing(stage, elapsed, look_id);
}

void PlayLink::set_cell_amounts(const play::CellAmounts& amounts) {
  // Both sets of amounts are replaced before the single colour refresh, so no colour mixes a new
  // impact with an old shock.
  game_.model_.impact_amount = amounts.impact;
  game_.model_.shock_amount = amounts.shock;
  game_._refresh_colors();
}

// --- developer commands ---

void PlayLink::prepare_board_edit() {
  Game& g = game_;
  play::Components& parts = g.components_;
  g._finish_start_intro();
  parts.combo_energy.get().clear_atmosphere();
  // Feedback still waiting for an earlier move (the delayed solution praise) drops itself.
  ++g.scoring_.feedback_serial;
  // Points still in flight count in at once.
  if (g.score_display_ != nullptr) g.score_display_->clear_score_flights();
  // Comes after the flights are cleared, so the number shown ends at the real score and no late
  // flight adds to it.
  g._set_displayed_score(g.scoring_.score);
  parts.combo_feedback.get().cancel_staged_combo();
  g.round_.dev_session = true;
  g._release_held_piece();
  g._reset_board_presentation();
  // The indices and the cached slot go before the completion preview is updated, so that it works
  // from an empty preview. The -1 also keeps held_piece() from handing out the old target for a
  // real slot.
  g.drag_.preview_indices.clear();
  g.drag_.preview_cache_piece = -1;
  g._update_completion_preview();
  parts.drop_feedback.get().reset_settles();
  parts.combo_feedback.get().clear_hover();
  g.model_.impact_amount = {};
  g.model_.shock_amount = {};
}

void PlayLink::set_board(board::BoardMask mask, bool piece_colors) {
  Game& g = game_;
  // Bit i of the mask stands for cell i: a mask of 5 fills cells 0 and 2 and empties the rest. An
  // emptied cell keeps its old slot and colour values, which count again only once it is occupied
  // and rewritten.
  const std::vector<engine::Color> palette = g._palette();
  // At least 1, so the remainder below is defined even for an empty palette. Every filled cell
  // then gets slot 0 and, without piece colours, keeps the colour it had.
  const int n = std::max<int>(1, int(palette.size()));
  for (int i = 0; i < board::CELL_COUNT; ++i) {
    const bool occupied = (mask >> i) & 1u;
    g.model_.occupied[std::size_t(i)] = occupied;
    if (!occupied) continue;
    // Slots repeat along the cell index: with 5 palette colours, cell 7 gets slot 2.
    const int slot = i % n;
    g.model_.placed_palette_slots[std::size_t(i)] = slot;
    if (piece_colors) {
      // Asks for a new colour for each filled cell; the palette slot stored above still follows
      // the cell index.
      g.model_.placed_colors[std::size_t(i)] = g._next_piece_color();
    } else if (!palette.empty()) {
      g.model_.placed_colors[std::size_t(i)] = palette[std::size_t(slot)];
    }
  }
  // Once after the loop, when all cells hold their final state.
  g._refresh_colors();
}

void PlayLink::refresh_colors() {
  game_._refresh_colors();
}

board::ClearResult PlayLink::clear_complete_lines() {
  // Clears and shakes but counts no points; the caller passes the result to score_clear() for
  // that.
  board::ClearResult result = game_._clear_complete_lines();
  game_._shake_line_clear(result);
  return result;
}

void PlayLink::score_clear(const board::ClearResult& result) {
  // Takes the same path as a real move, but with an empty first argument, so only the clear result
  // carries data.
  game_._register_placement({}, result);
  game_._refresh_colors();
}

void PlayLink::set_combo(int level, int moves_without_clear) {
  // Leaves max_combo alone: setting level 5 does not raise the highest combo of the round.
  game_.scoring_.combo_level = level;
  game_.scoring_.moves_without_clear = moves_without_clear;
  game_._update_hud();
}

void PlayLink::set_moves(int moves) {
  // This is the counter director_moves() reads; the HUD is not updated for it.
  game_.director_.moves = moves;
}

void PlayLink::set_feedback_last_lines(int lines) {
  game_.scoring_.feedback_last_lines = lines;
}

engine::Task<> PlayLink::start_test_round() {
  Game& g = game_;
  // There is no suspension between this test and raising the flags, so on the main thread no
  // second start can slip in between.
  if (g.shell_state_.busy || g.round_.restarting) co_return;
  g.shell_state_.busy = true;
  g.round_.restarting = true;
  // Must be up before _begin_round() is called and stays up across the whole wait. It is lowered
  // afterwards so that later rounds do not inherit it.
  g.round_.dev_keep_round_theme = true;
  co_await g.components_.extension.get().round_start(g._begin_round());
  g.round_.dev_keep_round_theme = false;
}

engine::Task<> PlayLink::start_developer_replay() {
  Game& g = game_;
  dealing::DealPipeline* pipeline = g.deal_pipeline();
  if (g.shell_state_.busy || g.round_.restarting || pipeline == nullptr) co_return;
  // Armed only after the checks, so a refused start leaves nothing armed for the next ordinary
  // round, and before _begin_round(), so this round can use it.
  pipeline->arm_developer_replay();
  g.components_.developer_tools.get().close();
  g.shell_state_.busy = true;
  g.round_.restarting = true;
  co_await g.components_.extension.get().round_start(g._begin_round());
  // The wait can end with the shell in another mode. The replay's score and combo must not be
  // written then.
  if (g.shell_state_.mode != "play") co_return;
  // Written after the start has finished, so these values replace whatever the new round began
  // with.
  g.scoring_.score = dealing::DEVELOPER_REPLAY_SCORE;
  g.scoring_.combo_level = dealing::DEVELOPER_REPLAY_COMBO;
  // Raised along with the level, so the highest combo is not below the current one.
  g.scoring_.max_combo = dealing::DEVELOPER_REPLAY_COMBO;
  g.round_.dev_session = true;
  g._set_displayed_score(g.scoring_.score);
  g._update_hud();
  g._debug_log(dealing::DEVELOPER_REPLAY_LOG);
}

}  // namespace game
