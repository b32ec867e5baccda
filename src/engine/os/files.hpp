#pragma once
// Plain file-system services: folders, listings, whole-file and tail reads, atomic replacement
// and a read-write file handle. Free of SDL so the fuzz build can use it.
//
// Every file the game owns sits in a folder the player (or anything else) can write to, so the
// opens here never block (a FIFO or a device in place of a file), never follow a final symbolic
// link, and accept only regular files; anything else counts as unreadable.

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

// What stands at a path, without following a final link.
enum class PathKind { Missing, Regular, Folder, Link, Other };
PathKind path_kind(const std::filesystem::path& path);

// Creates the folder and every missing parent. Succeeds when it exists already.
IoResult make_folders(const std::filesystem::path& folder);

// Names (without the folder) of the regular files directly in `folder`, sorted by name.
// Sub-folders and other entries are left out; a missing folder lists as empty.
std::vector<std::string> list_files(const std::filesystem::path& folder);

// True for a regular file (not a link to one).
bool file_exists(const std::filesystem::path& path);

// Deletes one file. Deleting a missing file fails.
IoResult delete_file(const std::filesystem::path& path);

// Renames `from` to `to`, replacing `to` when it exists (atomic on one file system).
IoResult rename_file(const std::filesystem::path& from, const std::filesystem::path& to);

enum class ReadStatus {
  Ok,
  Missing,     // nothing at the path
  NotRegular,  // a folder, a link, a FIFO, a device...
  TooLarge,    // longer than the caller's bound
  Unreadable,  // permission denied or an I/O error
};

struct FileRead {
  ReadStatus status = ReadStatus::Missing;
  std::string bytes;  // the whole file when ok
  std::string error;  // names the path when not ok and not missing
  bool ok() const { return status == ReadStatus::Ok; }
};

inline constexpr std::size_t DEFAULT_READ_LIMIT = std::size_t{64} << 20;

// The whole of a regular file of at most `max_bytes` bytes, with the reason when it is not one.
FileRead read_owned_file(const std::filesystem::path& path,
                         std::size_t max_bytes = DEFAULT_READ_LIMIT);

// The whole file, or nothing when it cannot be read or is longer than `max_bytes`.
std::optional<std::string> read_file(const std::filesystem::path& path,
                                     std::size_t max_bytes = DEFAULT_READ_LIMIT);

// At most the last `max_bytes` bytes of the file (all of it when shorter).
std::optional<std::string> read_file_tail(const std::filesystem::path& path, std::size_t max_bytes);

// Test seams for atomic writes. `write_bytes` stands in for the write of the temporary file
// (a full disk, say): it gets the open descriptor and the bytes and returns false with errno
// set on failure. `before_rename` runs after the temporary file is written and synced;
// returning false aborts the write as if the rename had failed.
struct AtomicWriteOptions {
  std::function<bool(int fd, std::string_view bytes)> write_bytes;
  std::function<bool(const std::filesystem::path& temp_path)> before_rename;
};

// Replaces `path` atomically: writes a temporary file next to it under a name no one can guess
// (created exclusively, never through a link), flushes and fsyncs it, renames it over `path`
// and syncs the folder. Refuses when `path` holds anything but a regular file. On any failure
// the old file is left as it was and the temporary file is removed.
IoResult write_file_atomic(const std::filesystem::path& path, std::string_view bytes,
                           const AtomicWriteOptions& options = {});

// A file replaced as a whole while it is written in parts: the bytes go to a temporary file
// beside the target, made as write_file_atomic makes its own, and only `commit` syncs it and
// renames it over the target. Dropped without a commit, or after any failure, the temporary
// file is removed and the target keeps what it held. Refuses a target that holds anything but
// a regular file, at the open and again before the rename.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter() { abandon(); }
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  IoResult open(const std::filesystem::path& path);
  // After a failure every later write and the commit fail with the first reason.
  IoResult write(std::string_view bytes);
  // `before_rename` (a test seam) runs after the sync; false aborts as a failed rename would.
  IoResult commit(const std::function<bool(const std::filesystem::path& temp_path)>&
                      before_rename = {});
  // Closes and removes the temporary file; the target is left as it was.
  void abandon();

  bool is_open() const { return fd_ >= 0; }
  int descriptor() const { return fd_; }
  const std::filesystem::path& temp_path() const { return temp_; }
  // Marks the writer failed (a write made through `descriptor()` that did not succeed).
  IoResult fail(std::string why);

 private:
  std::filesystem::path path_;
  std::filesystem::path temp_;
  int fd_ = -1;
  std::string error_;
};

// Whether `name` is one of write_file_atomic's temporary names for a file called `target`.
bool is_temp_name_for(std::string_view name, std::string_view target);
// Removes what a killed write left behind in `folder`: regular files with a temporary name for
// `target`, nothing else. Returns how many were removed.
int remove_stale_temp_files(const std::filesystem::path& folder, std::string_view target);

enum class FileOpenMode {
  Read,       // existing file, read only
  Write,      // created or truncated
  ReadWrite,  // created when missing, never truncated
};

// An open regular file with a sticky error state: after a failed operation `has_error()` stays
// true. Opens like read_owned_file: no blocking, no final link, regular files only.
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

// Opens an existing regular file or creates one, as FileHandle does, and returns the raw
// descriptor (-1 and `error` on failure; errno tells why). `truncate` empties it after the type
// check, so nothing but a regular file is ever truncated.
int open_owned_file(const std::filesystem::path& path, int access_flags, bool create,
                    bool truncate, std::string& error);

// Writes all of `bytes` to `fd`, going on after interrupted writes; false (errno set) on error.
bool write_all(int fd, std::string_view bytes);

// Makes a rename in `folder` durable (the current folder when empty); a folder that cannot be
// synced is not worth failing over, so this never fails.
void sync_folder(const std::filesystem::path& folder);

}  // namespace engine
