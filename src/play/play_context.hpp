#pragma once
// What a component of the play screen is given when the game makes it: the view of play, the
// commands it may send, the other components it may call and the node to hang its own nodes
// from (the game node; a component adds children, it never walks the tree).

#include "play/components.hpp"
#include "play/loading_timings.hpp"
#include "play/look_commands.hpp"
#include "play/play_view.hpp"
#include "play/settings_commands.hpp"
#include "play/shell_commands.hpp"

namespace engine {
class Node;
}

namespace play {

struct PlayContext {
  const PlayView& view;
  ShellCommands& shell;
  LookCommands& looks;
  SettingsCommands& settings;
  Components& components;
  engine::Node& host;
  // The loading-timing hook; the game always hands it over, a test's context may leave it out.
  LoadingTimings* loading_timings = nullptr;
};

}  // namespace play
