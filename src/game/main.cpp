// The game: one portrait window. Its one command-line flag, --verbose, lets the sound library
// print its own messages (for a player whose sound does not work); nothing else is read from
// the command line or the environment.

#include <cstdio>
#include <string_view>

#include "engine/app/app_runner.hpp"
#include "engine/audio/sound_library_messages.hpp"
#include "game/frame_renderer_factory.hpp"
#include "game/game_root.hpp"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--verbose") {
      engine::set_sound_library_verbose(true);
    } else {
      std::fprintf(stderr, "usage: plinvor [--verbose]\n");
      return 2;
    }
  }
  return engine::run_game(game::make_game_root, game::make_frame_renderer_factory());
}
