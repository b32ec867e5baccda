/*
 * Sets and reads one stop flag under its lock; nothing here resets it.
 */
#include "deal_model/puzzle_cancel.hpp"

namespace dealing {

void PuzzleCancel::request() {
  engine::MutexLock lock(guard_);
  stopped_ = true;
}

bool PuzzleCancel::is_cancelled() const {
  engine::MutexLock lock(guard_);
  return stopped_;
}

}  // namespace dealing
