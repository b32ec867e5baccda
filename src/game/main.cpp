// The game: one portrait window, no command-line options, no environment variables.

#include "engine/app/app_runner.hpp"
#include "game/frame_renderer_factory.hpp"
#include "game/game_root.hpp"

int main() {
  return engine::run_game(game::make_game_root, game::make_frame_renderer_factory());
}
