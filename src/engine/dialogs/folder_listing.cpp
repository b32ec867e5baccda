/*
 * Reads one folder into two name lists, sorted once reading ends, and picks the folder to start
 * from. Filesystem failures arrive as error codes: one on opening leaves the listing unreadable,
 * one while advancing ends it early. File names must pass the filter match; sub-folders skip it.
 */
#include "engine/dialogs/folder_listing.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

std::string lower(std::string text) {
  // std::tolower is undefined for negative values other than EOF, so each byte goes in as unsigned
  // char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

void sort_names(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string la = lower(a), lb = lower(b);
    // Names that differ only in case fall back to byte order, which puts "File" before "file" and
    // keeps the result the same on each run.
    return la != lb ? la < lb : a < b;
  });
}

}  // namespace

bool matches_filters(const std::string& name, const std::vector<std::string>& filters) {
  if (filters.empty()) return true;
  const std::string lowered = lower(name);
  return std::any_of(filters.begin(), filters.end(), [&](const std::string& filter) {
    if (filter == "*") return true;
    // Only a leading star is a wildcard, so a filter such as "txt" matches nothing.
    if (filter.size() < 2 || filter.front() != '*') return false;
    const std::string suffix = lower(filter.substr(1));
    // The name must be longer than the suffix: for "*.png", "a.PNG" matches with 5 characters
    // against 4, but a bare ".png" does not.
    return lowered.size() > suffix.size() &&
           lowered.compare(lowered.size() - suffix.size(), suffix.size(), suffix) == 0;
  });
}

FolderListing list_folder(const std::filesystem::path& folder,
                          const std::vector<std::string>& filters, std::size_t limit) {
  FolderListing listing;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return listing;
  listing.readable = true;
  for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;  // the folder changed or vanished while being read: show what we have
    const std::string name = it->path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    // The limit covers both lists together: with 500, 480 folders leave room for 20 files.
    if (listing.folders.size() + listing.files.size() >= limit) {
      listing.truncated = true;
      break;
    }
    std::error_code type_error;
    if (it->is_directory(type_error))
      listing.folders.push_back(name);
    else if (it->is_regular_file(type_error) && matches_filters(name, filters))
      listing.files.push_back(name);
  }
  sort_names(listing.folders);
  sort_names(listing.files);
  return listing;
}

std::filesystem::path default_start_folder() {
  std::error_code ec;
  if (const char* home = std::getenv("HOME"); home && *home) {
    const std::filesystem::path path(home);
    // A relative path, or one that is not an existing directory, falls through to the root.
    if (path.is_absolute() && std::filesystem::is_directory(path, ec)) return path;
  }
  return "/";
}

}  // namespace engine
