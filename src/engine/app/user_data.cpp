/*
 * Resolves the user-data folder once under a mutex and caches the result, so later calls skip both
 * the platform lookup and the folder creation. Setting an override clears that cache, and the next
 * lookup resolves and creates the folder afresh.
 */
#include "engine/app/user_data.hpp"

#include <SDL.h>

#include <mutex>
#include <system_error>

#include "engine/core/log.hpp"

namespace engine {
namespace {

std::mutex g_mutex;
std::filesystem::path g_override;
std::filesystem::path g_resolved;  // the last folder handed out, to warn only once per change

}  // namespace

std::filesystem::path platform_user_data_dir() {
  char* path = SDL_GetPrefPath(kUserDataOrganisation, kUserDataApplication);
  if (path == nullptr) return {};
  std::filesystem::path folder(path);
  // SDL allocated the string, so it goes back through SDL_free once the path has copied it.
  SDL_free(path);
  return folder;
}

std::filesystem::path user_data_dir() {
  std::lock_guard lock(g_mutex);
  if (!g_resolved.empty()) return g_resolved;
  // g_mutex is held here and is not recursive, so nothing called from this point may call
  // user_data_dir() or set_user_data_dir().
  std::filesystem::path folder = g_override.empty() ? platform_user_data_dir() : g_override;
  std::error_code error;
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  if (folder.empty() || error) {
    const std::filesystem::path fallback =
        std::filesystem::temp_directory_path(error) / "plinvor-user-data";
    push_warning("user-data folder unavailable",
                 "cannot create \"" + folder.string() + "\"; using \"" + fallback.string() + "\"");
    std::filesystem::create_directories(fallback, error);
    folder = fallback;
  }
  g_resolved = folder;
  return g_resolved;
}

void set_user_data_dir(const std::filesystem::path& folder) {
  std::lock_guard lock(g_mutex);
  g_override = folder;
  g_resolved.clear();
}

}  // namespace engine
