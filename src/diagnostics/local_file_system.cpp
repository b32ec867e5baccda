/*
 * Implements the diagnostics file interfaces on the operating system's files. Log files opened for
 * appending or truncation are C streams over a descriptor from the engine's guarded open, while
 * whole-file replacements go through the engine's atomic writer and reads through its file handle.
 * Errors come back as false, null or an unopened TailRead, without the system's reason. The file
 * system object itself holds no state; each opened file owns its own handle.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "diagnostics/file_system.hpp"
#include "engine/os/files.hpp"

namespace diagnostics {
namespace {

namespace fs = std::filesystem;

// Owns the stream and keeps its own byte count, so position needs no call into the C library and
// can be read after close.
class LocalFile final : public WritableFile {
 public:
  LocalFile(std::FILE* file, std::uint64_t position) : file_(file), position_(position) {}
  ~LocalFile() override { close(); }

  std::uint64_t position() const override { return position_; }

  bool write(std::string_view bytes) override {
    if (file_ == nullptr) return false;
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file_);
    // A short write still advances the position by the bytes fwrite accepted, and then returns
    // false.
    position_ += written;
    return written == bytes.size();
  }

  // The stream is closed even when the flush failed. The stream's error flag is sticky, so a write
  // that failed earlier makes close return false although the last flush worked. A second close
  // returns true, which lets the destructor run after an explicit close; a failure that first
  // shows in the destructor is not reported, so callers who need the result must call close
  // themselves.
  bool close() override {
    if (file_ == nullptr) return true;
    const bool flushed = std::fflush(file_) == 0 && std::ferror(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return flushed && closed;
  }

 private:
  std::FILE* file_;
  std::uint64_t position_;
};

// A regular file only, never through a link, and a FIFO never blocks the open.
std::unique_ptr<WritableFile> open_at_end(const std::string& path, bool truncate) {
  std::string error;
  const int fd = engine::open_owned_file(path, O_RDWR, true, truncate, error);
  if (fd < 0) return nullptr;
  // On success the stream takes over the descriptor and fclose releases both; on failure the
  // descriptor is still ours and must be closed here.
  std::FILE* file = ::fdopen(fd, "r+b");
  if (file == nullptr) {
    ::close(fd);
    return nullptr;
  }
  // The stream is not in append mode, so it has to be moved to the end or new bytes would
  // overwrite the old ones. The offset found there becomes the starting position: 0 after
  // truncation, otherwise the existing length.
  if (std::fseek(file, 0, SEEK_END) != 0) {
    std::fclose(file);
    return nullptr;
  }
  const long end = std::ftell(file);
  if (end < 0) {
    std::fclose(file);
    return nullptr;
  }
  return std::make_unique<LocalFile>(file, static_cast<std::uint64_t>(end));
}

class LocalReadable final : public ReadableFile {
 public:
  explicit LocalReadable(engine::FileHandle file) : file_(std::move(file)) {}

  bool read(std::string& bytes, std::size_t limit) override {
    bytes = file_.read(limit);
    // Empty bytes alone cannot tell the end of the file from a failure; the handle's error state
    // decides.
    return !file_.has_error();
  }

 private:
  engine::FileHandle file_;
};

// Takes a writer that open_replacement has already opened, and reduces its results to true or
// false. Cleaning up after a missing commit is left to that writer's destructor.
class LocalReplacement final : public ReplacementFile {
 public:
  explicit LocalReplacement(std::unique_ptr<engine::AtomicFileWriter> file)
      : file_(std::move(file)) {}

  bool write(std::string_view bytes) override { return file_->write(bytes).ok; }
  bool commit() override { return file_->commit().ok; }

 private:
  std::unique_ptr<engine::AtomicFileWriter> file_;
};

bool free_or_regular(const std::string& path) {
  const engine::PathKind kind = engine::path_kind(path);
  return kind == engine::PathKind::Missing || kind == engine::PathKind::Regular;
}

class LocalFileSystem final : public FileSystem {
 public:
  bool exists(const std::string& path) override { return engine::file_exists(path); }

  std::string obstacle(const std::string& path) override {
    switch (engine::path_kind(path)) {
      case engine::PathKind::Missing:
      case engine::PathKind::Regular:
        return {};
      case engine::PathKind::Folder:
        return path + " is a folder";
      case engine::PathKind::Link:
        return path + " is a symbolic link";
      case engine::PathKind::Other:
        return path + " is not a regular file";
    }
    return {};
  }

  bool create_folders(const std::string& path) override {
    std::error_code error;
    // The error code keeps this from throwing on a file system error and is otherwise ignored; the
    // check below decides, so an existing folder succeeds.
    fs::create_directories(path, error);
    // The folder itself, not a link planted in its place.
    return engine::path_kind(path) == engine::PathKind::Folder;
  }

  bool remove(const std::string& path) override {
    // A missing file returns false, so false does not mean that something is still there.
    return engine::file_exists(path) && ::unlink(path.c_str()) == 0;
  }

  bool rename_over(const std::string& from, const std::string& to) override {
    // rename replaces an existing target by itself, even a symbolic link, so the target's kind is
    // checked before the call.
    return engine::file_exists(from) && free_or_regular(to) &&
           ::rename(from.c_str(), to.c_str()) == 0;
  }

  std::unique_ptr<WritableFile> open_append(const std::string& path) override {
    return open_at_end(path, false);
  }

  std::unique_ptr<WritableFile> open_truncate(const std::string& path) override {
    return open_at_end(path, true);
  }

  bool replace_whole(const std::string& path, std::string_view bytes) override {
    return engine::write_file_atomic(path, bytes).ok;
  }

  void remove_stale_temp_files(const std::string& folder, std::string_view name) override {
    engine::remove_stale_temp_files(folder, name);
  }

  TailRead read_tail(const std::string& path, std::uint64_t limit) override {
    TailRead result;
    engine::FileHandle file;
    if (!file.open(path, engine::FileOpenMode::Read)) return result;
    result.size = file.length();
    // A file of 10000 bytes with limit 4096 gives count 4096 and a seek to 5904; one of 100 bytes
    // is read whole from 0.
    const std::uint64_t count = result.size < limit ? result.size : limit;
    if (!file.seek(result.size - count)) return result;
    result.bytes = file.read(static_cast<std::size_t>(count));
    // Set last, so opened is true only after the seek and the read both worked. A failed read
    // drops its partial bytes but keeps the size.
    result.opened = !file.has_error();
    if (!result.opened) result.bytes.clear();
    return result;
  }

  std::unique_ptr<ReadableFile> open_read(const std::string& path) override {
    engine::FileHandle file;
    if (!file.open(path, engine::FileOpenMode::Read)) return nullptr;
    return std::make_unique<LocalReadable>(std::move(file));
  }

  std::unique_ptr<ReplacementFile> open_replacement(const std::string& path) override {
    auto file = std::make_unique<engine::AtomicFileWriter>();
    if (!file->open(path).ok) return nullptr;
    return std::make_unique<LocalReplacement>(std::move(file));
  }
};

}  // namespace

std::shared_ptr<FileSystem> local_file_system() {
  static const auto files = std::make_shared<LocalFileSystem>();
  return files;
}

}  // namespace diagnostics
