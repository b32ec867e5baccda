#pragma once
// The stop flag of one deal job: the only object the main thread and a worker share. Each side
// holds the lock for the single read or write only, so no lock is held across other work.

#include "engine/core/thread.hpp"

namespace dealing {

class PuzzleCancel {
 public:
  // Main thread: ask the job to stop at its next checkpoint.
  void request();
  // Worker: has a stop been requested?
  bool is_cancelled() const;

 private:
  mutable engine::Mutex guard_;
  bool stopped_ = false;
};

}  // namespace dealing
