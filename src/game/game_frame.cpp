// The frame duties, the notifications of the application and window, and the diagnostic view
// of the game state.

#include <cmath>

#include "board/score_rules.hpp"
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

  // 1. The animated score counter.
  _advance_score_counter(delta);
  // 4 and 8. Board looks: the idle preload and the colour blend of a look switch.
  _tick_board_looks(delta);
  _tick_board_presentation(delta);
  // 9. A pending result is shown at its deadline even when the game-over fill is slow.
  if (result_pending_ && run_time_ms_ >= result_deadline_) _present_result(result_serial_);
  // 10. Frame spikes, at most one record a second.
  if (delta > DEBUG_FRAME_SPIKE_SECONDS && run_time_ms_ - debug_last_frame_spike_ms_ > 1000) {
    debug_last_frame_spike_ms_ = run_time_ms_;
    _debug_log("FRAME-SPIKE " + std::to_string(std::lround(delta * 1000.0)) + "ms | Score " +
               std::to_string(score_));
  }
  // 11.
  if (active_piece_ < 0) return;
  // 12. Pickup pop.
  pickup_progress_ = std::min(1.0, pickup_progress_ + delta / PICKUP_DURATION);
  // 13. Re-apply the drag from the stored screen point, so a board shake never moves the
  // held piece away from a still finger.
  _drag_to(_local_pointer(drag_viewport_pointer_), true);
  // 14. Heartbeat.
  if (run_time_ms_ - debug_last_drag_heartbeat_ms_ >= DEBUG_DRAG_HEARTBEAT_MS) {
    debug_last_drag_heartbeat_ms_ = run_time_ms_;
    _debug_log("DRAG HEARTBEAT | Teil " + std::to_string(active_piece_) +
               " | Vorschau-Neuberechnungen " + std::to_string(debug_drag_preview_rebuilds_) +
               " | Ziel (" + std::to_string(preview_cache_target_.x) + ", " +
               std::to_string(preview_cache_target_.y) + ")");
  }
}

void Game::_notification(int what) {
  engine::Control::_notification(what);
  const bool paused = what == engine::NOTIFICATION_APPLICATION_PAUSED;
  const bool resumed = what == engine::NOTIFICATION_APPLICATION_RESUMED;
  // 1. Foreground state.
  if (paused) app_in_foreground_ = false;
  if (resumed) app_in_foreground_ = true;
  // 2. The platform's back request.
  if (what == engine::NOTIFICATION_WM_GO_BACK_REQUEST) {
    _navigate_back();
    return;
  }
  // 3. Diagnostics follow the app.
  if ((paused || resumed) && diagnostics_ != nullptr) diagnostics_->set_suspended(paused);
  // 4 and 5. Losing focus or going to the background puts a held piece back.
  if (what == engine::NOTIFICATION_WM_WINDOW_FOCUS_OUT || paused) _release_held_piece();
}

void Game::_release_held_piece() {
  _set_drag_input_fast(false);
  active_pointer_ = -1;
  if (active_piece_ < 0) return;
  const int slot = active_piece_;
  active_piece_ = -1;
  pickup_progress_ = 0.0;
  preview_cache_piece_ = -1;
  preview_cache_target_ = {-1000, -1000};
  preview_indices_.clear();
  preview_is_valid_ = false;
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
  if (enabled && !drag_input_owned_) {
    drag_input_previous_ = tree->is_using_accumulated_input();
    drag_input_owned_ = true;
    tree->set_use_accumulated_input(false);
  } else if (!enabled && drag_input_owned_) {
    tree->set_use_accumulated_input(drag_input_previous_);
    drag_input_owned_ = false;
  }
}

void Game::_begin_generator_slice() {
  generator_slice_started_us_ = engine::ticks_usec();
}

engine::Task<> Game::_generator_checkpoint() {
  const std::uint64_t elapsed = engine::ticks_usec() - generator_slice_started_us_;
  const std::uint64_t limit = offer_fast_ ? 2 * GENERATOR_SLICE_US : GENERATOR_SLICE_US;
  if (elapsed < limit || get_tree() == nullptr) co_return;
  if (elapsed > 25000) _debug_log("GENERATOR-SLICE lang: " + std::to_string(elapsed) + "us");
  co_await engine::next_frame(*get_tree());
  _begin_generator_slice();
}

diagnostics::GameState Game::diagnostic_game_state() const {
  diagnostics::GameState state;
  state.board_look_index = board_look_index_;
  state.shell_mode = shell_mode_;
  state.director_moves = director_moves_;
  state.score = score_;
  state.combo_level = combo_level_;
  if (cells_.size() == std::size_t(board::CELL_COUNT)) state.board_mask = model_.mask();
  for (std::size_t i = 0; i < shapes_.size(); ++i) {
    state.tray_piece_alive.push_back(i < pieces_.size() && pieces_[i] != nullptr);
    diagnostics::ShapeCells cells;
    for (const board::Cell& c : shapes_[i]) cells.emplace_back(c.x, c.y);
    state.shapes.push_back(std::move(cells));
  }
  state.rng_seed = generator_rng_.get_seed();
  state.rng_state = generator_rng_.get_state();
  state.offer_epoch = offer_epoch_;
  state.moves_without_clear = moves_without_clear_;
  state.combo_window = board::COMBO_WINDOW;
  state.active_piece = active_piece_;
  state.active_pointer = active_pointer_;
  if (preview_cache_piece_ >= 0) {
    state.preview_cache_target =
        diagnostics::Cell{preview_cache_target_.x, preview_cache_target_.y};
  }
  state.preview_is_valid = preview_is_valid_;
  state.placement_animating = placement_animating_;
  state.generating_pieces = generating_pieces_;
  state.shell_busy = shell_busy_;
  state.game_over = game_over_;
  state.restarting = restarting_;
  state.result_pending = result_pending_;
  state.child_count = get_child_count();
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
