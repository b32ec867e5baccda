// The in-game settings flow (gear button, Escape, back request) and back navigation.

#include "engine/core/scene_tree.hpp"
#include "game/game.hpp"

namespace game {

void Game::_navigate_back() {
  // Rapid repeats (a key and the platform back at once) count once.
  static constexpr std::int64_t kRepeatMs = 180;
  if (clock_.run_time_ms - shell_state_.last_navigate_back_ms < kRepeatMs) return;
  // Nothing goes back beneath a cover over play (a round being built).
  if (components_.extension.get().covers_play()) return;
  shell_state_.last_navigate_back_ms = clock_.run_time_ms;

  // A dialog first: the recorder's consent question (it closes as its cancel) or the progress
  // reset. Then the developer tools, then the page shown, which ends the request even where it
  // does nothing (home, loading).
  if (components_.recorder.get().navigate_back()) return;
  if (components_.front_end.get().close_dialog()) return;
  if (components_.developer_tools.get().is_open()) {
    components_.developer_tools.get().toggle();
    return;
  }
  if (components_.front_end.get().navigate_back()) return;
  if (shell_state_.mode == "result") {
    _show_home();
    return;
  }
  if (drag_.active_piece >= 0) {
    _release_held_piece();
    return;
  }
  if (shell_state_.mode == "play") _show_ingame_settings();
}

void Game::_show_ingame_settings() {
  if (shell_state_.mode != "play" || shell_state_.busy || round_.game_over ||
      drop_.placement_animating || tray_.generating_pieces) {
    return;
  }
  components_.developer_tools.get().close();
  _release_held_piece();
  _finish_start_intro();
  components_.sound.get().stop_feedback();
  shell_state_.settings_from_game = true;
  _set_tools_visible(false);
  components_.front_end.get().show_settings(true);
  get_tree()->set_paused(true);
}

void Game::_settings_back() {
  if (shell_state_.settings_from_game) {
    _resume_from_settings();
  } else {
    _show_home();
  }
}

void Game::_resume_from_settings() {
  if (!shell_state_.settings_from_game) return;
  components_.sound.get().stop_feedback();
  shell_state_.settings_from_game = false;
  components_.front_end.get().hide_pages();
  get_tree()->set_paused(false);
  _set_tools_visible(true);
  components_.combo_energy.get().sync_combo_lights();
}

void Game::_restart_from_settings() {
  if (!shell_state_.settings_from_game) return;
  _restart_game();
}

void Game::_home_from_settings() {
  shell_state_.settings_from_game = false;
  get_tree()->set_paused(false);
  _show_home();
}

}  // namespace game
