// The round lifecycle: start (loading, reset, start board, first trio, play), game over
// (records, fill, result at the latest 2200 ms later) and playing again.

#include <algorithm>

#include "board/move_rules.hpp"
#include "board/score_rules.hpp"
#include "dealing/deal_pipeline.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/button.hpp"
#include "engine/time/awaiters.hpp"
#include "engine/time/flow.hpp"
#include "engine/time/tween.hpp"
#include "game/game.hpp"
#include "game/piece_control.hpp"
#include "game/plain_shell.hpp"
#include "game/tiles/board_tile.hpp"

namespace game {

void Game::_request_start() {
  if (shell_busy_ || restarting_) return;
  shell_busy_ = true;
  restarting_ = true;
  call_deferred([this] { engine::start_flow(*this, _begin_round()); });
}

engine::Task<> Game::_begin_round() {
  // 1.
  _debug_log("RUN START angefordert");
  // 3.
  get_tree()->set_paused(false);
  settings_from_game_ = false;
  shell_mode_ = "loading";
  shell_busy_ = true;
  // 4. Older deals and offers are dropped by the epoch; the offer cache and the waiting
  // request go with it.
  ++result_serial_;
  result_pending_ = false;
  ++offer_epoch_;
  if (dealing::DealPipeline* pipeline = deal_pipeline()) pipeline->begin_round();
  // 5.
  _clear_result();
  // 6.
  if (shell_ != nullptr) shell_->show_loading();
  // 7.
  _reset_round_state();
  // 8.
  dev_session_ = false;
  game_over_ = false;
  placement_animating_ = false;
  active_piece_ = -1;
  active_pointer_ = -1;
  preview_cache_piece_ = -1;
  preview_cache_target_ = {-1000, -1000};
  preview_is_valid_ = false;
  // 9.
  round_best_before_ = high_score_;
  _set_displayed_score(0);
  // 10. The round's look, drawn or kept by the session theme.
  _start_round_look();
  // 11. The first round after launch starts empty, later ones from the starter bag.
  board::StarterBag& bag = starter_bag();
  if (bag.first_round_after_launch) {
    _apply_starter(board::EMPTY_START);
    bag.last_starter_index = board::EMPTY_START;
  } else {
    _seed_initial_board();
  }
  bag.first_round_after_launch = false;
  // 12.
  _refresh_colors();
  _update_hud();
  // 13.
  const int epoch = offer_epoch_;
  co_await _spawn_pieces();
  if (puzzle_shutdown_ || epoch != offer_epoch_) co_return;
  // 14.
  shell_busy_ = false;
  restarting_ = false;
  // 15.
  if (_tray_is_empty()) {
    engine::push_error("Startangebot konnte nicht erstellt werden");
    _show_home();
    co_return;
  }
  // 16.
  shell_mode_ = "play";
  _sync_combo_lights();
  if (shell_ != nullptr) shell_->hide_pages();
  if (game_gear_ != nullptr) game_gear_->show();
  run_initialized_ = true;
  // 17.
  _animate_start_board();
  _debug_log("RUN START ohne Szenenwechsel");
}

void Game::_reset_round_state() {
  // Board edit preparation: intro ended, held piece back, every tile at rest.
  _finish_start_intro();
  _release_held_piece();
  _reset_board_presentation();
  preview_indices_.clear();
  completion_highlight_indices_.clear();
  ++feedback_serial_;
  _dispose_tray();
  _rhythm_reset();
  recent_shapes_.clear();
  _reset_deal_round();
  score_ = 0;
  total_cleared_lines_ = 0;
  combo_level_ = 0;
  max_combo_ = 0;
  moves_without_clear_ = board::COMBO_WINDOW;
  director_moves_ = 0;
  director_drought_ = 0;
  director_clear_rate_ = 0.30;
  director_relief_pending_ = false;
  director_all_clear_cooldown_ = 0;
  _begin_opening_script();
  qualified_board_clears_ = 0;
  last_reward_move_ = -1;
  score_heart_hit_ = 0.0;
  if (score_display_ != nullptr) score_display_->reset_for_round();
}

void Game::_check_game_over() {
  if (game_over_ || generating_pieces_ || shell_mode_ != "play") return;
  std::vector<board::TraySlot> tray;
  for (std::size_t i = 0; i < shapes_.size(); ++i) {
    const bool remaining = i < pieces_.size() && pieces_[i] != nullptr;
    tray.push_back({&_shape_data(shapes_[i]), remaining});
  }
  if (board::has_any_valid_move(model_.mask(), tray)) return;
  _finish_run();
}

void Game::_finish_run() {
  // 1.
  _debug_log("GAME OVER angefordert");
  if (game_over_) return;
  // 3.
  game_over_ = true;
  shell_mode_ = "result";
  _sync_combo_lights();
  // 4 and 5. A practice round neither raises the best nor adds a run.
  if (!dev_session_) {
    high_score_ = std::max(high_score_, score_);
    if (score_ > 0) {
      score_records_.push_back({score_, max_combo_});
      std::stable_sort(
          score_records_.begin(), score_records_.end(),
          [](const board::RunRecord& a, const board::RunRecord& b) { return a.score > b.score; });
      if (int(score_records_.size()) > board::SCORE_RECORDS_MAX) {
        score_records_.resize(std::size_t(board::SCORE_RECORDS_MAX));
      }
    }
  }
  // 7. Tools hidden, the pieces left in the tray greyed out.
  if (game_gear_ != nullptr) game_gear_->hide();
  for (PieceControl* piece : pieces_) {
    if (piece == nullptr) continue;
    piece->set_piece_color(engine::Color(0.52f, 0.52f, 0.52f, 0.60f), tile_look_);
    const float rest = _tray_scale_for(*piece) * 0.96f;
    piece->set_scale({rest, rest});
  }
  _close_board_accent();
  // 8.
  engine::start_flow(*this, _show_game_over());
  // 9. The records are written at the end of the frame.
  call_deferred([this] {
    if (_save_records()) loaded_high_score_ = high_score_;
  });
}

engine::Task<> Game::_show_game_over() {
  // 1.
  if (result_pending_ || end_overlay_ != nullptr) co_return;
  // 2.
  const int serial = ++result_serial_;
  result_pending_ = true;
  result_deadline_ = run_time_ms_ + RESULT_DEADLINE_MS;
  // 3. The game-over fill.
  co_await _animate_gameover_fill();
  if (serial != result_serial_ || !result_pending_) co_return;
  // 4.
  _present_result(serial);
}

engine::Task<> Game::_animate_gameover_fill() {
  // STAND-IN for the feedback work's fill (no round sound yet): after a pause every empty
  // cell fills with a tile that pops in row by row.
  _finish_start_intro();
  const int serial = result_serial_;
  co_await engine::timer(*get_tree(), GAMEOVER_FILL_WAIT, true, true);
  if (serial != result_serial_ || !result_pending_) co_return;
  const std::vector<engine::Color> palette = _palette();
  if (palette.empty() || board_ == nullptr) co_return;
  bool any = false;
  for (int i = 0; i < board::CELL_COUNT; ++i) {
    if (model_.occupied[std::size_t(i)]) continue;
    any = true;
    const int row = i / GRID_SIZE;
    const int column = i % GRID_SIZE;
    const engine::Color color = palette[std::size_t((column / 2 + row) % int(palette.size()))];
    BoardTile* tile = add_child(make_square(color, true, tile_look_));
    tile->set_z_index(Z_CLEAR_GHOST);
    tile->set_meta("fill_index", i);
    tile->set_mouse_filter(engine::MouseFilter::Ignore);
    tile->set_position(board_->get_position() + engine::Vector2{float(column), float(row)} * STEP);
    tile->set_pivot_offset({CELL_SIZE / 2, CELL_SIZE / 2});
    tile->set_scale({0.35f, 0.35f});
    tile->set_modulate({1, 1, 1, 0});
    gameover_fill_.push_back(tile);
    const double delay = row * 0.048 + column * 0.004;
    auto tween = engine::create_tween(*tile);
    tween->set_parallel(true);
    tween
        ->tween_property<float>([tile] { return tile->get_modulate().a; },
                                [tile](float a) {
                                  tile->set_modulate({1, 1, 1, a});
                                },
                                1.0f, 0.08)
        .set_delay(delay);
    tween
        ->tween_property<engine::Vector2>([tile] { return tile->get_scale(); },
                                          [tile](engine::Vector2 s) { tile->set_scale(s); },
                                          engine::Vector2{1, 1}, 0.15)
        .set_delay(delay)
        .set_trans(engine::Transition::Back)
        .set_ease(engine::Ease::Out);
  }
  if (!any) co_return;
  co_await engine::timer(*get_tree(), GAMEOVER_FILL_TAIL, true, true);
  if (serial != result_serial_) co_return;
  for (engine::Control* tile : gameover_fill_) {
    tile->set_scale({1, 1});
    tile->set_modulate({1, 1, 1, 1});
  }
}

void Game::_present_result(int serial) {
  if (serial != result_serial_ || !result_pending_ || !game_over_ || end_overlay_ != nullptr) {
    return;
  }
  result_pending_ = false;
  if (shell_ == nullptr) return;
  const bool record = !dev_session_ && score_ > 0 && score_ > round_best_before_;
  end_overlay_ = shell_->show_result(record ? "NEUER REKORD!" : "Game Over", score_, high_score_);
  _layout_overlay_layers();
}

void Game::_clear_result() {
  for (engine::Control* tile : gameover_fill_) tile->queue_free();
  gameover_fill_.clear();
  if (shell_ != nullptr) shell_->clear_result();
  end_overlay_ = nullptr;
}

void Game::_restart_game() {
  // 1.
  if (restarting_ || shell_busy_) return;
  // 2.
  const bool from_result = end_overlay_ != nullptr;
  if (!from_result && !(settings_from_game_ && shell_mode_ == "play")) return;
  // 3. Set before anything is deferred, so fast repeated clicks start one round.
  restarting_ = true;
  shell_busy_ = true;
  settings_from_game_ = false;
  get_tree()->set_paused(false);
  // 4.
  if (from_result && shell_ != nullptr && shell_->play_again_button() != nullptr) {
    shell_->play_again_button()->set_disabled(true);
  }
  // 6.
  call_deferred([this] { engine::start_flow(*this, _begin_round()); });
}

void Game::_show_home() {
  if (shell_busy_) return;
  settings_from_game_ = false;
  if (get_tree() != nullptr) get_tree()->set_paused(false);
  ++result_serial_;
  result_pending_ = false;
  _clear_result();
  shell_mode_ = "home";
  if (game_gear_ != nullptr) game_gear_->hide();
  if (shell_ != nullptr) shell_->show_home();
}

}  // namespace game
