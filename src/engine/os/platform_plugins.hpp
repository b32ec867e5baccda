#pragma once
// Optional platform plugins (native companions such as "PlinvorUpdater"), looked up by name.
// None exists on desktop: find_platform_plugin returns null and every caller copes. Tests and
// ports register their own.

#include <memory>
#include <string>
#include <string_view>

#include "engine/os/json.hpp"

namespace engine {

inline constexpr std::string_view UPDATER_PLUGIN_NAME = "PlinvorUpdater";

class PlatformPlugin {
 public:
  virtual ~PlatformPlugin() = default;
  virtual std::string_view name() const = 0;
  virtual bool has_operation(std::string_view operation) const = 0;
  // Runs one operation; unknown operations return null.
  virtual Json call(std::string_view operation, const Json& arguments) = 0;
};

// Main thread only.
std::shared_ptr<PlatformPlugin> find_platform_plugin(std::string_view name);
bool has_platform_plugin(std::string_view name);
// True when the plugin exists and offers the operation.
bool plugin_has_operation(std::string_view name, std::string_view operation);
void register_platform_plugin(std::shared_ptr<PlatformPlugin> plugin);
void unregister_platform_plugin(std::string_view name);

}  // namespace engine
