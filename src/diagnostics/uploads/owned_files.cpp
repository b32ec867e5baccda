/*
 * Opens files by path and hands on only regular ones. The reader and the writer share
 * open_regular, which examines the opened descriptor rather than the path, so the file that was
 * checked is the file that gets used. Whoever calls open_regular_for_write owns the descriptor and
 * has to close it.
 */
#include "diagnostics/uploads/owned_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace diagnostics::uploads {
namespace {

// Opens without following a final link or blocking, then insists on a regular file.
int open_regular(const std::filesystem::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  // O_NONBLOCK matters only while opening; it is cleared so that later reads and writes behave as
  // usual.
  const int status = ::fcntl(fd, F_GETFL);
  if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  return fd;
}

}  // namespace

std::optional<std::string> read_regular_file(const std::filesystem::path& path,
                                             std::size_t max_bytes) {
  const int fd = open_regular(path, O_RDONLY);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  // An early refusal by size. The loop below checks again, since the file can grow while it is
  // being read.
  if (::fstat(fd, &info) != 0 || static_cast<std::uint64_t>(info.st_size) > max_bytes) {
    ::close(fd);
    return std::nullopt;
  }
  std::string bytes;
  char buffer[8192];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal can interrupt read before it delivers anything; that is retried, not counted as a
    // failure.
    if (n < 0 && errno == EINTR) continue;
    // The negative case is tested first, because the cast would turn -1 into a huge size.
    if (n < 0 || bytes.size() + static_cast<std::size_t>(n) > max_bytes) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

int open_regular_for_write(const std::filesystem::path& path) {
  // Not O_TRUNC: nothing is emptied before it is known to be a regular file.
  const int fd = open_regular(path, O_WRONLY | O_CREAT);
  if (fd < 0) return -1;
  if (::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool path_taken(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace diagnostics::uploads
