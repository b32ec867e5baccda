#include "board/achievement_save_timer.hpp"

#include <cmath>

namespace board {

void AchievementSaveTimer::queue() {
  if (pending_) return;
  pending_ = true;
  remaining_ = SAVE_DELAY;
}

bool AchievementSaveTimer::advance(double delta) {
  if (!pending_) return false;
  if (std::isfinite(delta) && delta > 0.0) remaining_ -= delta;
  // Frame times add up with rounding error; a residue this small is not worth a frame.
  if (remaining_ > 1e-9) return false;
  pending_ = false;
  return true;
}

bool AchievementSaveTimer::flush() {
  const bool was_pending = pending_;
  pending_ = false;
  remaining_ = 0.0;
  return was_pending;
}

}  // namespace board
