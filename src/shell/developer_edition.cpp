/*
 * Tries the updates plugin first and the browser second, and logs a warning when neither route
 * works.
 */
#include "shell/developer_edition.hpp"

#include "engine/core/log.hpp"
#include "engine/os/os_info.hpp"
#include "engine/os/platform_plugins.hpp"

namespace shell {

DeveloperEditionOpened open_plinvor_dev(const std::function<bool(std::string_view)>& open_link) {
  if (auto plugin = engine::find_platform_plugin(engine::UPDATER_PLUGIN_NAME);
      plugin && plugin->has_operation("open_dev_app")) {
    // The plugin's answer is not looked at, so Plugin means that the request was handed over, not
    // that the app opened.
    plugin->call("open_dev_app", engine::Json());
    return DeveloperEditionOpened::Plugin;
  }
  // An empty open_link falls back to the OS layer.
  const bool opened =
      open_link ? open_link(DEVELOPER_EDITION_URL) : engine::open_url(DEVELOPER_EDITION_URL);
  if (opened) return DeveloperEditionOpened::DownloadPage;
  engine::push_warning("Plinvor Dev konnte nicht geöffnet werden.");
  return DeveloperEditionOpened::Failed;
}

}  // namespace shell
