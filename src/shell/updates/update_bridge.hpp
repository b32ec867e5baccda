#pragma once
// The game's side of the updater plugin: finds it (and remembers it once found), reads its
// report, forwards the player's requests by operation name, and asks it to install a ready
// version by itself at most once per version and run.

#include <memory>
#include <string>
#include <string_view>

#include "engine/os/json.hpp"
#include "engine/os/platform_plugins.hpp"
#include "shell/updates/update_status.hpp"

namespace shell {

class UpdateBridge {
 public:
  // The plugin, asked of the platform until it is found; null on the desktop.
  engine::PlatformPlugin* plugin();
  // The defaults, then the plugin's report over them.
  const UpdateStatus& read_status();
  const UpdateStatus& status() const { return status_; }
  // Runs `operation` when the plugin exists.
  void call(std::string_view operation, const engine::Json& arguments = nullptr);
  // The automatic install request: once for each new ready version of this run. True when it
  // asked.
  bool request_install_once();
  const std::string& prompted_version() const { return prompted_version_; }

 private:
  std::shared_ptr<engine::PlatformPlugin> plugin_;
  UpdateStatus status_;
  std::string prompted_version_;  // memory only: a restart may ask again
};

}  // namespace shell
