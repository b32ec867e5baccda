#pragma once
// One process at a time owns an outbox: an advisory lock on a file beside the outbox folder,
// held from the first operation that needs it until the owner goes. The kernel drops it when
// the process dies, so a lock file left by a killed game never blocks the next one.

#include <filesystem>

namespace diagnostics::uploads {

enum class LockState {
  Held,         // this owner has it
  Busy,         // another owner holds it
  Unavailable,  // the lock file cannot be made (a read-only folder, a link in its place)
};

class OutboxLock {
 public:
  explicit OutboxLock(std::filesystem::path lock_file) : path_(std::move(lock_file)) {}
  ~OutboxLock();
  OutboxLock(const OutboxLock&) = delete;
  OutboxLock& operator=(const OutboxLock&) = delete;

  // Takes the lock unless it is held already. Never waits.
  LockState acquire();
  bool held() const { return fd_ >= 0; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

}  // namespace diagnostics::uploads
