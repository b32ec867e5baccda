#include "engine/os/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string errno_text(std::string_view what, const fs::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Makes the rename itself durable; a folder that cannot be synced is not worth failing over.
void sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

IoResult make_folders(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (fs::is_directory(folder, ec)) return IoResult::success();
  return IoResult::failure("cannot create folder " + folder.string() +
                           (ec ? ": " + ec.message() : std::string()));
}

std::vector<std::string> list_files(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    if (it->is_regular_file(type_ec)) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool file_exists(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

IoResult delete_file(const fs::path& path) {
  if (::unlink(path.c_str()) != 0) return IoResult::failure(errno_text("cannot delete", path));
  return IoResult::success();
}

IoResult rename_file(const fs::path& from, const fs::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0)
    return IoResult::failure(errno_text("cannot rename", from) + " -> " + to.string());
  return IoResult::success();
}

std::optional<std::string> read_file(const fs::path& path, std::size_t max_bytes) {
  FileHandle file;
  if (!file.open(path, FileOpenMode::Read)) return std::nullopt;
  const std::uint64_t length = file.length();
  if (file.has_error() || length > max_bytes) return std::nullopt;
  std::string bytes = file.read(static_cast<std::size_t>(length));
  if (file.has_error()) return std::nullopt;
  return bytes;
}

std::optional<std::string> read_file_tail(const fs::path& path, std::size_t max_bytes) {
  FileHandle file;
  if (!file.open(path, FileOpenMode::Read)) return std::nullopt;
  const std::uint64_t length = file.length();
  const std::uint64_t start = length > max_bytes ? length - max_bytes : 0;
  if (file.has_error() || !file.seek(start)) return std::nullopt;
  std::string bytes = file.read(static_cast<std::size_t>(length - start));
  if (file.has_error()) return std::nullopt;
  return bytes;
}

IoResult write_file_atomic(const fs::path& path, std::string_view bytes,
                           const AtomicWriteOptions& options) {
  // A unique temporary name in the same folder, so the rename stays on one file system.
  static std::atomic<unsigned> counter{0};
  fs::path temp = path;
  temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);

  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return IoResult::failure(errno_text("cannot create", temp));
  std::string error;
  if (!write_all(fd, bytes)) error = errno_text("cannot write", temp);
  if (error.empty() && ::fsync(fd) != 0) error = errno_text("cannot sync", temp);
  if (::close(fd) != 0 && error.empty()) error = errno_text("cannot close", temp);
  if (error.empty() && options.before_rename && !options.before_rename(temp))
    error = "write interrupted before rename of " + path.string();
  if (error.empty() && ::rename(temp.c_str(), path.c_str()) != 0)
    error = errno_text("cannot rename", temp) + " -> " + path.string();
  if (!error.empty()) {
    ::unlink(temp.c_str());
    return IoResult::failure(std::move(error));
  }
  sync_folder(path.parent_path());
  return IoResult::success();
}

// FileHandle

FileHandle::~FileHandle() {
  close();
}

FileHandle::FileHandle(FileHandle&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)), error_(std::move(other.error_)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    close();
    file_ = std::exchange(other.file_, nullptr);
    error_ = std::move(other.error_);
  }
  return *this;
}

void FileHandle::fail(std::string_view what) {
  if (error_.empty()) error_ = std::string(what) + ": " + std::strerror(errno);
}

bool FileHandle::open(const fs::path& path, FileOpenMode mode) {
  close();
  error_.clear();
  int flags = O_CLOEXEC;
  const char* stdio_mode = "rb";
  switch (mode) {
    case FileOpenMode::Read:
      flags |= O_RDONLY;
      break;
    case FileOpenMode::Write:
      flags |= O_WRONLY | O_CREAT | O_TRUNC;
      stdio_mode = "wb";
      break;
    case FileOpenMode::ReadWrite:
      flags |= O_RDWR | O_CREAT;
      stdio_mode = "r+b";
      break;
  }
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) {
    fail("cannot open " + path.string());
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    errno = EISDIR;
    fail("not a regular file " + path.string());
    ::close(fd);
    return false;
  }
  file_ = ::fdopen(fd, stdio_mode);
  if (file_ == nullptr) {
    fail("cannot open " + path.string());
    ::close(fd);
    return false;
  }
  return true;
}

void FileHandle::close() {
  if (file_ != nullptr) {
    if (std::fclose(file_) != 0) fail("close failed");
    file_ = nullptr;
  }
}

bool FileHandle::write(std::string_view bytes) {
  if (file_ == nullptr) {
    errno = EBADF;
    fail("write on a closed file");
    return false;
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    fail("write failed");
    return false;
  }
  return true;
}

std::string FileHandle::read(std::size_t count) {
  std::string bytes;
  if (file_ == nullptr) {
    errno = EBADF;
    fail("read on a closed file");
    return bytes;
  }
  bytes.resize(count);
  const std::size_t got = std::fread(bytes.data(), 1, count, file_);
  if (got < count && std::ferror(file_)) fail("read failed");
  bytes.resize(got);
  return bytes;
}

bool FileHandle::seek(std::uint64_t position) {
  if (file_ == nullptr || ::fseeko(file_, static_cast<off_t>(position), SEEK_SET) != 0) {
    fail("seek failed");
    return false;
  }
  return true;
}

bool FileHandle::seek_end() {
  if (file_ == nullptr || ::fseeko(file_, 0, SEEK_END) != 0) {
    fail("seek failed");
    return false;
  }
  return true;
}

std::uint64_t FileHandle::position() const {
  if (file_ == nullptr) return 0;
  const off_t at = ::ftello(file_);
  return at < 0 ? 0 : static_cast<std::uint64_t>(at);
}

std::uint64_t FileHandle::length() const {
  if (file_ == nullptr) return 0;
  std::fflush(file_);
  struct stat info {};
  if (::fstat(::fileno(file_), &info) != 0) return 0;
  return static_cast<std::uint64_t>(info.st_size);
}

bool FileHandle::flush(bool sync) {
  if (file_ == nullptr || std::fflush(file_) != 0) {
    fail("flush failed");
    return false;
  }
  if (sync && ::fsync(::fileno(file_)) != 0) {
    fail("sync failed");
    return false;
  }
  return true;
}

}  // namespace engine
