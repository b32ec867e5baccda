// The in-game settings flow (gear button, Escape, back request) and back navigation.

#include "engine/core/scene_tree.hpp"
#include "game/game.hpp"
#include "game/plain_shell.hpp"

namespace game {

void Game::_navigate_back() {
  // Rapid repeats (a key and the platform back at once) count once.
  static constexpr std::int64_t kRepeatMs = 180;
  if (run_time_ms_ - last_navigate_back_ms_ < kRepeatMs) return;
  last_navigate_back_ms_ = run_time_ms_;

  const std::string route = shell_ != nullptr ? shell_->route() : "";
  if (route == "settings") {
    _settings_back();
    return;
  }
  if (shell_mode_ == "result" && end_overlay_ != nullptr) {
    _show_home();
    return;
  }
  if (active_piece_ >= 0) {
    _release_held_piece();
    return;
  }
  if (shell_mode_ == "play") _show_ingame_settings();
}

void Game::_show_ingame_settings() {
  if (shell_mode_ != "play" || shell_busy_ || game_over_ || placement_animating_ ||
      generating_pieces_) {
    return;
  }
  _release_held_piece();
  _finish_start_intro();
  settings_from_game_ = true;
  if (game_gear_ != nullptr) game_gear_->hide();
  if (shell_ != nullptr) shell_->show_settings(true);
  get_tree()->set_paused(true);
}

void Game::_settings_back() {
  if (settings_from_game_) {
    _resume_from_settings();
  } else {
    _show_home();
  }
}

void Game::_resume_from_settings() {
  if (!settings_from_game_) return;
  settings_from_game_ = false;
  if (shell_ != nullptr) shell_->hide_pages();
  get_tree()->set_paused(false);
  if (game_gear_ != nullptr) game_gear_->show();
  _sync_combo_lights();
}

void Game::_restart_from_settings() {
  if (!settings_from_game_) return;
  _restart_game();
}

void Game::_home_from_settings() {
  settings_from_game_ = false;
  get_tree()->set_paused(false);
  _show_home();
}

}  // namespace game
