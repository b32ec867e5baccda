#include "diagnostics/uploads/outbox_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "engine/os/files.hpp"

namespace diagnostics::uploads {

OutboxLock::~OutboxLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

LockState OutboxLock::acquire() {
  if (fd_ >= 0) return LockState::Held;
  std::error_code ignored;
  std::filesystem::create_directories(path_.parent_path(), ignored);
  // Opened like every file we own; it carries no content, only the lock.
  std::string error;
  const int fd = engine::open_owned_file(path_, O_RDWR, true, false, error);
  if (fd < 0) return LockState::Unavailable;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? LockState::Busy : LockState::Unavailable;
  }
  fd_ = fd;
  return LockState::Held;
}

}  // namespace diagnostics::uploads
