#pragma once
// Plain file-system services: folders, listings, whole-file and tail reads, atomic replacement
// and a read-write file handle. Free of SDL so the fuzz build can use it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/os/io_result.hpp"

namespace engine {

// Creates the folder and every missing parent. Succeeds when it exists already.
IoResult make_folders(const std::filesystem::path& folder);

// Names (without the folder) of the regular files directly in `folder`, sorted by name.
// Sub-folders and other entries are left out; a missing folder lists as empty.
std::vector<std::string> list_files(const std::filesystem::path& folder);

bool file_exists(const std::filesystem::path& path);

// Deletes one file. Deleting a missing file fails.
IoResult delete_file(const std::filesystem::path& path);

// Renames `from` to `to`, replacing `to` when it exists (atomic on one file system).
IoResult rename_file(const std::filesystem::path& from, const std::filesystem::path& to);

// The whole file, or nothing when it cannot be read or is longer than `max_bytes`.
std::optional<std::string> read_file(const std::filesystem::path& path,
                                     std::size_t max_bytes = std::size_t{64} << 20);

// At most the last `max_bytes` bytes of the file (all of it when shorter).
std::optional<std::string> read_file_tail(const std::filesystem::path& path, std::size_t max_bytes);

// Test seam for atomic writes: runs after the temporary file is written and synced, before the
// rename. Returning false aborts the write as if the rename had failed.
struct AtomicWriteOptions {
  std::function<bool(const std::filesystem::path& temp_path)> before_rename;
};

// Replaces `path` atomically: writes a temporary file next to it, flushes and fsyncs it, renames
// it over `path` and syncs the folder. On any failure the old file is left as it was and the
// temporary file is removed.
IoResult write_file_atomic(const std::filesystem::path& path, std::string_view bytes,
                           const AtomicWriteOptions& options = {});

enum class FileOpenMode {
  Read,       // existing file, read only
  Write,      // created or truncated
  ReadWrite,  // created when missing, never truncated
};

// An open file with a sticky error state: after a failed operation `has_error()` stays true.
class FileHandle {
 public:
  FileHandle() = default;
  ~FileHandle();
  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  // Opens `path`; closes a file that was open before. False (and an error) on failure.
  bool open(const std::filesystem::path& path, FileOpenMode mode);
  void close();
  bool is_open() const { return file_ != nullptr; }

  bool write(std::string_view bytes);
  // Up to `count` bytes from the current position; fewer at the end of the file.
  std::string read(std::size_t count);
  bool seek(std::uint64_t position);
  bool seek_end();
  std::uint64_t position() const;
  std::uint64_t length() const;
  // Hands buffered bytes to the OS; `sync` also waits until they reached the disk.
  bool flush(bool sync = false);

  bool has_error() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  void clear_error() { error_.clear(); }

 private:
  void fail(std::string_view what);

  std::FILE* file_ = nullptr;
  std::string error_;
};

}  // namespace engine
