#include "shell/developer_access.hpp"

#include <memory>

#include "shell/kit/secret_developer_access.hpp"

namespace shell {
namespace {
// Read here, not from the OS layer's constant, so a second build of this file with the switch
// off stays consistent on its own.
constexpr bool kToolsEnabled = PLINVOR_DEVELOPER_TOOLS_ENABLED != 0;
}  // namespace

bool developer_tools_enabled() {
  return kToolsEnabled;
}

bool dev_is_open(const DeveloperGateState& state) {
  return state.menu_visible || state.picker_visible;
}

bool dev_can_mutate(const DeveloperGateState& state) {
  return kToolsEnabled && state.shell_mode == "play" && !state.shell_busy &&
         !state.dev_action_busy && !state.generating_pieces && !state.placement_animating &&
         state.active_piece < 0 && !state.game_over;
}

bool dev_can_change_theme(const DeveloperGateState& state) {
  return dev_can_mutate(state) ||
         (kToolsEnabled && state.shell_mode == "home" && !state.shell_busy);
}

SecretDeveloperAccess* add_secret_developer_access(engine::Control& page) {
  if (!kToolsEnabled) return nullptr;
  auto zone = std::make_unique<SecretDeveloperAccess>();
  zone->set_position({46, 38});
  zone->set_size({96, 100});
  return page.add_child(std::move(zone));
}

}  // namespace shell
