// The round lifecycle: start (loading, reset, start board, first trio, play), game over
// (records, fill, result at the latest 2200 ms later) and playing again.

#include <algorithm>

#include "board/move_rules.hpp"
#include "board/score_rules.hpp"
#include "dealing/deal_pipeline.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/time/awaiters.hpp"
#include "engine/time/flow.hpp"
#include "engine/time/tween.hpp"
#include "shell/result/result_rules.hpp"
#include "game/game.hpp"
#include "game/piece_control.hpp"

namespace game {

void Game::_request_start() {
  if (shell_state_.busy || round_.restarting) return;
  shell_state_.busy = true;
  round_.restarting = true;
  call_deferred([this] {
    engine::start_flow(*this, components_.extension.get().round_start(_begin_round()));
  });
}

engine::Task<> Game::_begin_round() {
  // 1.
  components_.uploader.get().finish_startup_upload();
  _debug_log("RUN START angefordert");
  // 3.
  get_tree()->set_paused(false);
  shell_state_.settings_from_game = false;
  shell_state_.mode = "loading";
  shell_state_.busy = true;
  // 4. Older deals and offers are dropped by the epoch; the offer cache and the waiting
  // request go with it.
  ++round_.result_serial;
  round_.result_pending = false;
  ++round_.offer_epoch;
  if (dealing::DealPipeline* pipeline = deal_pipeline()) pipeline->begin_round();
  // 5.
  _clear_result();
  // 6.
  components_.front_end.get().show_loading();
  // 7.
  _reset_round_state();
  // 8.
  round_.dev_session = false;
  round_.game_over = false;
  drop_.placement_animating = false;
  drag_.active_piece = -1;
  drag_.active_pointer = -1;
  drag_.preview_cache_piece = -1;
  drag_.preview_cache_target = {-1000, -1000};
  drag_.preview_is_valid = false;
  // 9.
  round_.round_best_before = saved_.high_score;
  _set_displayed_score(0);
  // 10. The round's look, drawn or kept by the session theme; a developer test round keeps the
  // look in force.
  if (!round_.dev_keep_round_theme) _start_round_look();
  // 11. The first round after launch starts empty, later ones from the starter bag.
  board::StarterBag& bag = starter_bag();
  const dealing::DealPipeline* pipeline = deal_pipeline();
  if (pipeline != nullptr && pipeline->developer_replay_pending()) {
    // The developer replay's own board; the bag and the first-round rule wait for a real round.
    board::apply_developer_replay_start(model_);
  } else {
    if (bag.first_round_after_launch) {
      _apply_starter(board::EMPTY_START);
      bag.last_starter_index = board::EMPTY_START;
    } else {
      _seed_initial_board();
    }
    bag.first_round_after_launch = false;
  }
  // 12.
  _refresh_colors();
  _update_hud();
  // 13.
  const int epoch = round_.offer_epoch;
  co_await _spawn_pieces();
  if (offers_.shutdown || epoch != round_.offer_epoch) co_return;
  // 14.
  shell_state_.busy = false;
  round_.restarting = false;
  // 15.
  if (_tray_is_empty()) {
    engine::push_error("Startangebot konnte nicht erstellt werden");
    _show_home();
    co_return;
  }
  // 16.
  shell_state_.mode = "play";
  components_.combo_energy.get().sync_combo_lights();
  components_.front_end.get().hide_pages();
  _set_tools_visible(true);
  round_.run_initialized = true;
  components_.notify([](play::GameEvents& follower) { follower.round_started(); });
  // 17.
  _animate_start_board();
  components_.sound.get().queue_round_start();
  _debug_log("RUN START ohne Szenenwechsel");
}

void Game::_reset_round_state() {
  // Every component forgets what it drew for the previous round.
  components_.notify([](play::GameEvents& follower) { follower.round_reset(); });
  // Board edit preparation: intro ended, held piece back, every tile at rest.
  _finish_start_intro();
  _release_held_piece();
  _reset_board_presentation();
  drag_.preview_indices.clear();
  board_.completion_highlight_indices.clear();
  ++scoring_.feedback_serial;
  saved_.records.achievements.achievement_last_serial = -1;
  _dispose_tray();
  components_.director.get().rhythm_reset();
  tray_.recent_shapes.clear();
  _reset_deal_round();
  scoring_.start_round();
  director_ = dealing::DirectorCounters{};
  components_.director.get().begin_opening_script();
  if (score_display_ != nullptr) score_display_->reset_for_round();
}

void Game::_check_game_over() {
  if (round_.game_over || tray_.generating_pieces || shell_state_.mode != "play") return;
  std::vector<board::TraySlot> tray;
  for (std::size_t i = 0; i < tray_.shapes.size(); ++i) {
    const bool remaining = i < tray_.pieces.size() && tray_.pieces[i] != nullptr;
    tray.push_back({&_shape_data(tray_.shapes[i]), remaining});
  }
  if (board::has_any_valid_move(model_.mask(), tray)) return;
  _finish_run();
}

void Game::_finish_run() {
  // 1.
  _debug_log("GAME OVER angefordert");
  if (round_.game_over) return;
  // 3.
  round_.game_over = true;
  shell_state_.mode = "result";
  components_.combo_energy.get().sync_combo_lights();
  // 4 and 5. A practice round neither raises the best nor adds a run.
  if (!round_.dev_session) {
    saved_.high_score = std::max(saved_.high_score, scoring_.score);
  }
  board::add_finished_run(saved_.score_records, {scoring_.score, scoring_.max_combo},
                          round_.dev_session);
  // 6. The run's summary goes to the recorder and, with the player's consent, the uploader.
  const play::RoundEnded ended{scoring_.score,
                               scoring_.max_combo,
                               scoring_.total_cleared_lines,
                               director_.moves,
                               scoring_.qualified_board_clears,
                               round_.dev_session};
  components_.notify([&ended](play::GameEvents& follower) { follower.game_over(ended); });
  // 7. Tools hidden, the pieces left in the tray greyed out.
  _set_tools_visible(false);
  components_.drop_feedback.get().finish_tray_feedback();
  _close_board_accent();
  // 8.
  engine::start_flow(*this, _show_game_over());
  // 9. The records are written after the frame, on their worker.
  call_deferred([this] { _save_records_in_background(); });
}

engine::Task<> Game::_show_game_over() {
  // 1.
  if (round_.result_pending || is_result_shown()) co_return;
  // 2.
  const int serial = ++round_.result_serial;
  round_.result_pending = true;
  round_.result_deadline_ms = clock_.run_time_ms + RESULT_DEADLINE_MS;
  // 3. The game-over fill, with no tile left mid-intro.
  _finish_start_intro();
  components_.notify([](play::GameEvents& follower) { follower.gameover_fill_started(); });
  co_await components_.drop_feedback.get().animate_gameover_fill();
  if (serial != round_.result_serial || !round_.result_pending) co_return;
  // 4.
  _present_result(serial);
}

void Game::_present_result(int serial) {
  if (serial != round_.result_serial || !round_.result_pending || !round_.game_over ||
      is_result_shown()) {
    return;
  }
  round_.result_pending = false;
  // A record is only a record once it is on disk: a run whose save failed shows its score and
  // the best that is stored, and the next save point tries again.
  const bool written = !saved_.last_save_failed;
  const bool record =
      written && shell::is_result_record(scoring_.score, round_.round_best_before, round_.dev_session);
  const int best = written ? saved_.high_score : saved_.loaded_high_score;
  components_.front_end.get().show_result(
      {record ? "NEUER REKORD!" : "Game Over", scoring_.score, best, round_.round_best_before,
       record});
  _layout_overlay_layers();
  _debug_log("RESULT bereit, serial=" + std::to_string(serial));
}

void Game::_clear_result() {
  components_.drop_feedback.get().clear_gameover_fill();
  components_.front_end.get().clear_result();
}

void Game::_restart_game() {
  // 1.
  if (round_.restarting || shell_state_.busy) return;
  // 2.
  const bool from_result = is_result_shown();
  if (!from_result && !(shell_state_.settings_from_game && shell_state_.mode == "play")) return;
  // 3. Set before anything is deferred, so fast repeated clicks start one round.
  round_.restarting = true;
  shell_state_.busy = true;
  shell_state_.settings_from_game = false;
  get_tree()->set_paused(false);
  // 4.
  if (from_result) components_.front_end.get().disable_result_action();
  // 5.
  components_.sound.get().stop_feedback();
  // 6.
  call_deferred([this] {
    engine::start_flow(*this, components_.extension.get().round_start(_begin_round()));
  });
}

void Game::_show_home() {
  if (shell_state_.busy) return;
  // The recorder closes its set and drops a rating still asked for.
  components_.recorder.get().home_shown();
  shell_state_.settings_from_game = false;
  if (get_tree() != nullptr) get_tree()->set_paused(false);
  ++round_.result_serial;
  round_.result_pending = false;
  _clear_result();
  shell_state_.mode = "home";
  components_.combo_energy.get().sync_combo_lights();
  components_.drop_feedback.get().home_shown();
  components_.sound.get().drop_queued_round_sound();
  components_.sound.get().stop_feedback();
  _set_tools_visible(false);
  components_.front_end.get().show_home();
}

}  // namespace game
