#pragma once
// One running copy per user-data folder: an advisory lock (flock) on a file in that folder,
// held while the object lives and dropped by the kernel however the process ends, so a lock
// file left behind by a killed process blocks nothing. The file is never deleted (that would
// race a copy that is starting up) and holds nothing.

#include <filesystem>
#include <string>

namespace engine {

class InstanceLock {
 public:
  enum class State {
    Unavailable,    // no lock could be taken (no folder, not a regular file...): see error()
    Held,           // this process holds it
    HeldElsewhere,  // another process holds it
  };

  // Takes the lock on `file`, creating the file (and its folder) when missing. Never blocks.
  static InstanceLock acquire(const std::filesystem::path& file);

  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  State state() const { return state_; }
  // Why the lock is unavailable, naming the path; empty otherwise.
  const std::string& error() const { return error_; }

 private:
  void release();

  int fd_ = -1;
  State state_ = State::Unavailable;
  std::string error_;
};

}  // namespace engine
