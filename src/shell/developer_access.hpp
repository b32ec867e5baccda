#pragma once
// The way to the developer tools and the gates the rest of the game asks before developer
// tools act. With the build switch DEVELOPER_TOOLS_ENABLED off (the release build) there is no
// tap zone and every gate that lets the tools change something is false.
//
// This file's code reads the build switch directly; the test built with the switch off
// compiles it a second time.

#include <string_view>

namespace engine {
class Control;
}

namespace shell {

class SecretDeveloperAccess;

// Whether this code was built with the developer tools.
bool developer_tools_enabled();

// What the gates look at.
struct DeveloperGateState {
  std::string_view shell_mode;  // "home", "loading", "play" or "result"
  bool shell_busy = false;
  bool dev_action_busy = false;  // a developer action or a round start is running
  bool generating_pieces = false;
  bool placement_animating = false;
  int active_piece = -1;  // the held tray slot
  bool game_over = false;
  bool menu_visible = false;    // the developer menu
  bool picker_visible = false;  // the developer look picker
};

// The developer menu or the look picker shows.
bool dev_is_open(const DeveloperGateState& state);
// A developer action may change the running round.
bool dev_can_mutate(const DeveloperGateState& state);
// A developer action may change the look: as above, or on the home page while nothing starts.
bool dev_can_change_theme(const DeveloperGateState& state);

// The hidden zone at the top-left corner of the settings card (46, 38; 96 by 100 page units),
// added to `page`; null, and nothing added, without the developer tools.
SecretDeveloperAccess* add_secret_developer_access(engine::Control& page);

}  // namespace shell
