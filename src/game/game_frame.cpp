// The frame duties, the notifications of the application and window, and the diagnostic view
// of the game state.

#include <cmath>

#include "board/score_rules.hpp"
#include "dealing/deal_pipeline.hpp"
#include "diagnostics/run_diagnostics.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/scene_frame_renderer.hpp"
#include "engine/time/awaiters.hpp"
#include "engine/time/clock.hpp"
#include "engine/time/flow.hpp"
#include "game/game.hpp"
#include "game/piece_control.hpp"

namespace game {

void Game::_process(double delta) {
  // Finished deal jobs hand over first, so a refill can use them this frame.
  _deal_frame_start(delta);
  if (audio_device_) audio_device_->update(delta);

  play::Components& parts = components_;
  // 1. The animated score counter.
  _advance_score_counter(delta);
  // 2 and 6. The score lettering kept readable, the multiplier badge, the completion hover.
  parts.combo_feedback.get().frame(delta);
  // 3. The playtest recorder counts the frames of play.
  if (shell_state_.app_in_foreground && shell_state_.mode == "play") {
    const bool idle = !shell_state_.busy && !tray_.generating_pieces &&
                      !drop_.placement_animating && !parts.recorder.get().rating_pending() &&
                      !parts.developer_tools.get().is_open() &&
                      !parts.extension.get().covers_play();
    parts.recorder.get().tick(delta, idle);
  }
  // 4 and 8. Board looks: the idle preload and the colour blend of a look switch.
  _tick_board_looks(delta);
  // 5 and 6.
  parts.recorder.get().sync_rating_panel();
  parts.developer_tools.get().sync_quick_bar();
  _tick_board_presentation(delta);
  // 8. The glass and stage layers of the current look.
  parts.stage.get().sync(delta);
  // 9. A pending result is shown at its deadline even when the game-over fill is slow.
  if (round_.result_pending && clock_.run_time_ms >= round_.result_deadline_ms)
    _present_result(round_.result_serial);
  // 10. Frame spikes, at most one record a second.
  if (delta > DEBUG_FRAME_SPIKE_SECONDS && clock_.run_time_ms - clock_.last_frame_spike_ms > 1000) {
    clock_.last_frame_spike_ms = clock_.run_time_ms;
    _debug_log("FRAME-SPIKE " + std::to_string(std::lround(delta * 1000.0)) + "ms | Score " +
               std::to_string(scoring_.score));
  }
  // 11 to 14. While a piece is held.
  if (drag_.active_piece >= 0) {
    // 12. Pickup pop.
    drag_.pickup_progress =
        std::min(1.0, drag_.pickup_progress + delta / parts.held_piece.get().pickup_time());
    // 13. Re-apply the drag from the stored screen point, so a board shake never moves the
    // held piece away from a still finger.
    _drag_to(_local_pointer(drag_.viewport_pointer), true);
    // 14. Heartbeat.
    if (clock_.run_time_ms - drag_.last_heartbeat_ms >= DEBUG_DRAG_HEARTBEAT_MS) {
      drag_.last_heartbeat_ms = clock_.run_time_ms;
      _debug_log("DRAG HEARTBEAT | Teil " + std::to_string(drag_.active_piece) +
                 " | Vorschau-Neuberechnungen " + std::to_string(drag_.preview_rebuilds) +
                 " | Ziel (" + std::to_string(drag_.preview_cache_target.x) + ", " +
                 std::to_string(drag_.preview_cache_target.y) + ")");
    }
  }
  // 15. The game node's variant follows the frame, after the game's own work.
  parts.extension.get().after_frame(delta);
}

void Game::_notification(int what) {
  engine::Control::_notification(what);
  if (saved_.second_copy()) return;
  const bool paused = what == engine::NOTIFICATION_APPLICATION_PAUSED;
  const bool resumed = what == engine::NOTIFICATION_APPLICATION_RESUMED;
  // 1. Foreground state; the uploader and the playtest recorder follow it.
  if (paused) {
    shell_state_.app_in_foreground = false;
    components_.notify([](play::GameEvents& follower) { follower.app_paused(); });
  }
  if (resumed) {
    shell_state_.app_in_foreground = true;
    components_.notify([](play::GameEvents& follower) { follower.app_resumed(); });
  }
  // 2. The platform's back request.
  if (what == engine::NOTIFICATION_WM_GO_BACK_REQUEST) {
    _navigate_back();
    return;
  }
  // 3. Diagnostics follow the app.
  if ((paused || resumed) && diagnostics_ != nullptr) diagnostics_->set_suspended(paused);
  // 4 and 5. Losing focus or going to the background puts a held piece back.
  if (what == engine::NOTIFICATION_WM_WINDOW_FOCUS_OUT) {
    components_.notify([](play::GameEvents& follower) { follower.focus_lost(); });
  }
  if (what == engine::NOTIFICATION_WM_WINDOW_FOCUS_OUT || paused) {
    _release_held_piece();
    // The app may not come back: the last achievements go to disk now.
    _flush_achievement_save();
  }
}

void Game::_release_held_piece() {
  _set_drag_input_fast(false);
  drag_.active_pointer = -1;
  if (drag_.active_piece < 0) return;
  const int slot = drag_.active_piece;
  drag_.active_piece = -1;
  components_.notify([slot](play::GameEvents& follower) { follower.piece_put_back(slot); });
  drag_.pickup_progress = 0.0;
  drag_.clear_preview();
  if (PieceControl* piece = tray_piece(slot)) {
    piece->set_scale({_tray_scale_for(*piece), _tray_scale_for(*piece)});
    piece->set_position(_tray_position(slot, *piece));
    piece->set_opacity(1.0f);
  }
  _update_completion_preview();
  _refresh_colors();
}

void Game::_set_drag_input_fast(bool enabled) {
  engine::SceneTree* tree = get_tree();
  if (tree == nullptr) return;
  if (enabled && !drag_.input_owned) {
    drag_.input_previous = tree->is_using_accumulated_input();
    drag_.input_owned = true;
    tree->set_use_accumulated_input(false);
  } else if (!enabled && drag_.input_owned) {
    tree->set_use_accumulated_input(drag_.input_previous);
    drag_.input_owned = false;
  }
}

diagnostics::GameState Game::diagnostic_game_state() const {
  diagnostics::GameState state;
  state.board_look_index = board_look_index_;
  state.shell_mode = shell_state_.mode;
  state.director_moves = director_.moves;
  state.score = scoring_.score;
  state.combo_level = scoring_.combo_level;
  if (board_.cells.size() == std::size_t(board::CELL_COUNT)) state.board_mask = model_.mask();
  for (std::size_t i = 0; i < tray_.shapes.size(); ++i) {
    state.tray_piece_alive.push_back(i < tray_.pieces.size() && tray_.pieces[i] != nullptr);
    diagnostics::ShapeCells cells;
    for (const board::Cell& c : tray_.shapes[i]) cells.emplace_back(c.x, c.y);
    state.shapes.push_back(std::move(cells));
  }
  state.rng_seed = generator_rng_.get_seed();
  state.rng_state = generator_rng_.get_state();
  state.offer_epoch = round_.offer_epoch;
  state.moves_without_clear = scoring_.moves_without_clear;
  state.combo_window = board::COMBO_WINDOW;
  state.active_piece = drag_.active_piece;
  state.active_pointer = drag_.active_pointer;
  if (drag_.preview_cache_piece >= 0) {
    state.preview_cache_target =
        diagnostics::Cell{drag_.preview_cache_target.x, drag_.preview_cache_target.y};
  }
  state.preview_is_valid = drag_.preview_is_valid;
  state.placement_animating = drop_.placement_animating;
  state.generating_pieces = tray_.generating_pieces;
  if (const dealing::DealPipeline* pipeline = deal_pipeline()) {
    state.offer_running = pipeline->offer_running();
    state.worker_error_count = pipeline->worker_error_count();
  }
  state.shell_busy = shell_state_.busy;
  state.game_over = round_.game_over;
  state.restarting = round_.restarting;
  state.result_pending = round_.result_pending;
  state.child_count = get_child_count();
  state.clay_particles = components_.stage.get().clay_crumb_count();
  state.paused = get_tree() != nullptr && get_tree()->is_paused();
  // Headless runs draw nothing, so their figures stay "not available".
  if (get_tree() != nullptr && !get_tree()->is_headless()) {
    const engine::RenderStats& render = engine::last_frame_render_stats();
    state.fps = render.frames_per_second;
    state.frame_process_seconds = render.frame_time_ms / 1000.0;
    state.draw_calls = render.draw_calls;
  }
  return state;
}

}  // namespace game
