/*
 * Stands between the game and the updater plugin, which may be absent: reading then gives the
 * default status and calls do nothing. The install request uses the status from the last read, so
 * read_status has to run first.
 */
#include "shell/updates/update_bridge.hpp"

namespace shell {

engine::PlatformPlugin* UpdateBridge::plugin() {
  if (!plugin_) plugin_ = engine::find_platform_plugin(engine::UPDATER_PLUGIN_NAME);
  return plugin_.get();
}

const UpdateStatus& UpdateBridge::read_status() {
  // Cleared first, so that no old value survives a missing plugin or unusable report.
  status_ = UpdateStatus{};
  if (engine::PlatformPlugin* found = plugin()) {
    const engine::Json report = found->call("status_json", nullptr);
    if (report.is_string()) status_ = read_update_status(report.get<std::string>());
  }
  return status_;
}

void UpdateBridge::call(std::string_view operation, const engine::Json& arguments) {
  if (engine::PlatformPlugin* found = plugin()) found->call(operation, arguments);
}

bool UpdateBridge::request_install_once() {
  const std::string version = status_.version.value_or("");
  if (version.empty() || version == prompted_version_) return false;
  prompted_version_ = version;
  call("install_ready");
  return true;
}

}  // namespace shell
