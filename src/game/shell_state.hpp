#pragma once
// Which screen the player is on and whether the shell may act: the mode, the busy lock, the
// in-game settings and the app's foreground state. Changed by the round start and end, the
// settings flow and the notifications (game_round.cpp, game_settings.cpp, game_frame.cpp).

#include <cstdint>
#include <string>

namespace game {

struct ShellState {
  std::string mode = "home";  // "home", "loading", "play" or "result"
  bool busy = false;          // from a start request until the round stands or failed
  bool settings_from_game = false;
  bool app_in_foreground = true;
  std::int64_t last_navigate_back_ms = -1000;  // the first request always passes
};

}  // namespace game
