/*
 * Joins paths with a slash where one is needed and forwards whole-file writes to the file system's
 * atomic replacement.
 */
#include "diagnostics/file_system.hpp"

namespace diagnostics {

std::string join_path(std::string_view folder, std::string_view name) {
  std::string path(folder);
  // An empty folder adds no slash, so the name stays relative.
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

bool write_whole_file(FileSystem& files, const std::string& path, std::string_view bytes) {
  return files.replace_whole(path, bytes);
}

}  // namespace diagnostics
