#pragma once
// The few file operations diagnostics needs, behind an interface so the writer's rotation, the
// summary's bounded reads and the report's copy can be tested against an in-memory folder.
// Implementations must be safe to call from the writer thread and the main thread at once.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace diagnostics {

// An open file that is only appended to. Position is the byte offset of the next write.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  virtual std::uint64_t position() const = 0;
  virtual bool write(std::string_view bytes) = 0;
  // Flushes and closes; false when anything written since opening may be lost.
  virtual bool close() = 0;
};

// An open file read from its start.
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  // The next bytes, at most `limit`, into `bytes`; empty at the end. False on a read error.
  virtual bool read(std::string& bytes, std::size_t limit) = 0;
};

// A file written in place of another: nothing reaches the target until `commit`, which puts the
// whole new file there at once. Dropped without a commit, it leaves the target as it was and no
// temporary file behind.
class ReplacementFile {
 public:
  virtual ~ReplacementFile() = default;
  virtual bool write(std::string_view bytes) = 0;
  // Flushes, syncs and renames onto the target; false when the target kept what it held.
  virtual bool commit() = 0;
};

struct TailRead {
  bool opened = false;
  std::uint64_t size = 0;  // whole length of the file
  std::string bytes;       // its last bytes, at most the limit asked for
};

// Every path is one of our own files in the diagnostics folder, or the place the player chose
// for a copy of the report archive. Anything but a regular file standing there (a folder, a
// FIFO, a device, a symbolic link) is never opened, written through, replaced or deleted:
// `obstacle` names it, and the operations below fail on it.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // A regular file is there.
  virtual bool exists(const std::string& path) = 0;
  // Empty when the path is free or holds a regular file; otherwise what stands in the way,
  // naming the path.
  virtual std::string obstacle(const std::string& path) = 0;
  // Creates the folder and its parents; an existing folder counts as created.
  virtual bool create_folders(const std::string& path) = 0;
  virtual bool remove(const std::string& path) = 0;
  // Renames, replacing an existing target.
  virtual bool rename_over(const std::string& from, const std::string& to) = 0;
  // Opens for reading and writing without truncation (creating a missing file), positioned at
  // its end. Null when it cannot be opened.
  virtual std::unique_ptr<WritableFile> open_append(const std::string& path) = 0;
  // Creates the file or empties an existing one. Null when it cannot be opened.
  virtual std::unique_ptr<WritableFile> open_truncate(const std::string& path) = 0;
  // Replaces the whole file at once (a temporary file renamed over it), so a crash leaves the
  // old content or the new, never a part. False when it could not be written.
  virtual bool replace_whole(const std::string& path, std::string_view bytes) = 0;
  // Removes the temporary files that a killed replace_whole of `name` left in `folder`.
  virtual void remove_stale_temp_files(const std::string& folder, std::string_view name) = 0;
  virtual TailRead read_tail(const std::string& path, std::uint64_t limit) = 0;
  // Opens a regular file for reading from its start. Null when it cannot be opened.
  virtual std::unique_ptr<ReadableFile> open_read(const std::string& path) = 0;
  // Starts a replacement of the file at `path` (which need not exist). Null when nothing can
  // be created beside it or something other than a regular file stands there.
  virtual std::unique_ptr<ReplacementFile> open_replacement(const std::string& path) = 0;
};

// The operating system's files.
std::shared_ptr<FileSystem> local_file_system();

std::string join_path(std::string_view folder, std::string_view name);

// Replaces the file by the bytes; false when it could not be written.
bool write_whole_file(FileSystem& files, const std::string& path, std::string_view bytes);

}  // namespace diagnostics
