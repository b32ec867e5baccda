#include "engine/os/instance_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/os/files.hpp"

namespace engine {

InstanceLock InstanceLock::acquire(const std::filesystem::path& file) {
  InstanceLock lock;
  // Only the first copy ever makes the folder: a running one has made it, and its lock file.
  if (path_kind(file) == PathKind::Missing) {
    if (IoResult made = make_folders(file.parent_path()); !made) {
      lock.error_ = made.error;
      return lock;
    }
  }
  std::string error;
  int fd = open_owned_file(file, O_RDWR, true, false, error);
  // A lock on a read-only descriptor works the same; a read-only folder keeps an existing file.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    fd = open_owned_file(file, O_RDONLY, false, false, error);
  }
  if (fd < 0) {
    lock.error_ = error;
    return lock;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const bool elsewhere = errno == EWOULDBLOCK;
    lock.error_ =
        elsewhere ? std::string() : "cannot lock " + file.string() + ": " + std::strerror(errno);
    lock.state_ = elsewhere ? State::HeldElsewhere : State::Unavailable;
    ::close(fd);
    return lock;
  }
  lock.fd_ = fd;
  lock.state_ = State::Held;
  return lock;
}

InstanceLock::~InstanceLock() {
  release();
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      state_(std::exchange(other.state_, State::Unavailable)),
      error_(std::move(other.error_)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
    state_ = std::exchange(other.state_, State::Unavailable);
    error_ = std::move(other.error_);
  }
  return *this;
}

void InstanceLock::release() {
  // Closing the descriptor drops the lock.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace engine
