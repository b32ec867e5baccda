#pragma once
// The outbox folder: one JSON file per record, named by the record's id. Only the uploader
// writes here. A record is written to "<name>.tmp", flushed and synced, then renamed into
// place, so a file under a record name is always complete, even after a kill. The folder is
// bounded: storing beyond OUTBOX_RECORD_LIMIT drops the oldest records.

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace diagnostics::uploads {

inline constexpr std::size_t RECORD_SIZE_LIMIT = 64 * 1024;
inline constexpr std::size_t OUTBOX_RECORD_LIMIT = 500;

enum class StoreStatus {
  Stored,
  AlreadyStored,  // a file of that name was there; it is left as it is
  FolderFailed,   // the folder could not be created
  WriteFailed,    // the record file could not be written or moved into place
};

struct StoreResult {
  StoreStatus status = StoreStatus::WriteFailed;
  int dropped = 0;  // older records removed to keep the bound
  bool ok() const { return status == StoreStatus::Stored || status == StoreStatus::AlreadyStored; }
};

class Outbox {
 public:
  explicit Outbox(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& folder() const { return folder_; }

  // Creates the folder and its parents. False when it cannot be made, or when a link or
  // anything else but a folder stands at its path (the outbox is never followed elsewhere).
  bool ensure_folder() const;

  // Every entry of the folder except sub-folders, sorted by name; empty when there is no folder.
  std::vector<std::string> list() const;

  // Stores `text` under the record name of `id`. Age is kept in the files' modification times,
  // each newer than the newest record before it, so that "oldest" is well defined even for
  // records stored within one tick of the file system's clock. With `trim`, records beyond the
  // limit are removed oldest first.
  StoreResult store(std::string_view id, std::string_view text, bool trim);

  // The text of a record that may be sent: a regular file under a record name, at most
  // RECORD_SIZE_LIMIT bytes. Nothing for anything else.
  std::optional<std::string> read_record(std::string_view name) const;

  // Whether anything stands under `name` in the folder.
  bool contains(std::string_view name) const;
  // Deletes the entry `name` (a link is removed, never what it points to).
  bool remove(std::string_view name);

  // Stores keep the records' ages in memory after reading the folder once; this makes the next
  // store read it again (after the folder was listed for sending or emptied, say).
  void forget_ages() { ages_loaded_ = false; }

 private:
  struct Age {
    std::timespec time{};
    std::string name;
  };
  void load_ages();

  std::filesystem::path folder_;
  std::vector<Age> ages_;
  bool ages_loaded_ = false;
};

}  // namespace diagnostics::uploads
