#pragma once
// The few file operations diagnostics needs, behind an interface so the writer's rotation and the
// summary's bounded reads can be tested against an in-memory folder. Implementations must be
// safe to call from the writer thread and the main thread at once.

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

struct TailRead {
  bool opened = false;
  std::uint64_t size = 0;  // whole length of the file
  std::string bytes;       // its last bytes, at most the limit asked for
};

// Every path is one of our own files in the diagnostics folder. Anything but a regular file
// standing there (a folder, a FIFO, a device, a symbolic link) is never opened, written through,
// replaced or deleted: `obstacle` names it, and the operations below fail on it.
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
};

// The operating system's files.
std::shared_ptr<FileSystem> local_file_system();

std::string join_path(std::string_view folder, std::string_view name);

// Replaces the file by the bytes; false when it could not be written.
bool write_whole_file(FileSystem& files, const std::string& path, std::string_view bytes);

}  // namespace diagnostics
