#pragma once
// What the save dialog shows of one folder: its sub-folders and the files matching the
// dialog's filters, sorted, hidden entries left out, bounded so a huge folder stays usable.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct FolderListing {
  bool readable = false;
  std::vector<std::string> folders;
  std::vector<std::string> files;  // matching a filter only
  bool truncated = false;          // more entries than the dialog shows
};

inline constexpr std::size_t kFolderListingLimit = 500;

// Never throws; an unreadable folder gives `readable` false and empty lists.
FolderListing list_folder(const std::filesystem::path& folder,
                          const std::vector<std::string>& filters,
                          std::size_t limit = kFolderListingLimit);

// Whether `name` matches one of the "*.ext" patterns (case-insensitive); no filters match all.
bool matches_filters(const std::string& name, const std::vector<std::string>& filters);

// Where the dialog opens when the request names no folder: the home folder, else the root.
std::filesystem::path default_start_folder();

}  // namespace engine
