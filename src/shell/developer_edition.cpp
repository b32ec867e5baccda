#include "shell/developer_edition.hpp"

#include "engine/core/log.hpp"
#include "engine/os/os_info.hpp"
#include "engine/os/platform_plugins.hpp"

namespace shell {

DeveloperEditionOpened open_plinvor_dev() {
  if (auto plugin = engine::find_platform_plugin(engine::UPDATER_PLUGIN_NAME);
      plugin && plugin->has_operation("open_dev_app")) {
    plugin->call("open_dev_app", engine::Json());
    return DeveloperEditionOpened::Plugin;
  }
  if (engine::open_url(DEVELOPER_EDITION_URL)) return DeveloperEditionOpened::DownloadPage;
  engine::push_warning("Plinvor Dev konnte nicht geöffnet werden.");
  return DeveloperEditionOpened::Failed;
}

}  // namespace shell
