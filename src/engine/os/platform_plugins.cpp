/*
 * Keeps one process-wide list of shared plugins, which the lookups scan by name and which
 * registration keeps free of duplicate names.
 */
#include "engine/os/platform_plugins.hpp"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

std::vector<std::shared_ptr<PlatformPlugin>>& registry() {
  static std::vector<std::shared_ptr<PlatformPlugin>> plugins;
  return plugins;
}

}  // namespace

// The returned pointer shares ownership, so a plugin stays alive for its holder even after it is
// unregistered.
std::shared_ptr<PlatformPlugin> find_platform_plugin(std::string_view name) {
  for (const auto& plugin : registry())
    if (plugin->name() == name) return plugin;
  return nullptr;
}

bool has_platform_plugin(std::string_view name) {
  return find_platform_plugin(name) != nullptr;
}

bool plugin_has_operation(std::string_view name, std::string_view operation) {
  const auto plugin = find_platform_plugin(name);
  return plugin != nullptr && plugin->has_operation(operation);
}

void register_platform_plugin(std::shared_ptr<PlatformPlugin> plugin) {
  if (plugin == nullptr) return;
  // Drops an earlier plugin of the same name first, so the newest registration is the one found.
  unregister_platform_plugin(plugin->name());
  registry().push_back(std::move(plugin));
}

void unregister_platform_plugin(std::string_view name) {
  std::erase_if(registry(), [name](const auto& plugin) { return plugin->name() == name; });
}

}  // namespace engine
