/*
 * Maps resource paths to files by probing a list of root folders in order. The list is
 * process-wide state behind one mutex; lookups work on a copy of it, so no lock is held while the
 * disk is probed.
 */
#include "engine/os/resource_paths.hpp"

#include <filesystem>
#include <mutex>
#include <utility>

namespace engine {
namespace {

std::vector<std::string> built_in_roots() {
  return {PLINVOR_GENERATED_RES_DIR, std::string(PLINVOR_SOURCE_DIR) + "/res"};
}

std::mutex g_roots_mutex;

std::vector<std::string>& roots_storage() {
  static std::vector<std::string> roots = built_in_roots();
  return roots;
}

}  // namespace

void set_resource_roots(std::vector<std::string> roots) {
  std::lock_guard lock(g_roots_mutex);
  // An empty list falls back to the built-in roots, so the list is never empty and
  // resolve_resource_path may call front().
  roots_storage() = roots.empty() ? built_in_roots() : std::move(roots);
}

std::vector<std::string> resource_roots() {
  std::lock_guard lock(g_roots_mutex);
  return roots_storage();
}

std::string resolve_resource_path(std::string_view path) {
  std::string key(path);
  if (key.starts_with("res://")) key = key.substr(6);
  if (key.starts_with('/')) return key;
  const std::vector<std::string> roots = resource_roots();
  for (const std::string& root : roots) {
    std::string full = root + "/" + key;
    std::error_code error;
    if (std::filesystem::exists(full, error)) return full;
  }
  return roots.front() + "/" + key;
}

}  // namespace engine
