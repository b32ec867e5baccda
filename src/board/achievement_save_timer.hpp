#pragma once
// The delayed save after achievement changes: one write 0.55 s after the first change, for all
// changes in that time. Pure: the game node feeds it real (unscaled, also paused) frame time and
// saves when it reports due; at pause and shutdown flush() hands over a save still pending, so
// the last changes before closing are not lost.

namespace board {

class AchievementSaveTimer {
 public:
  static constexpr double SAVE_DELAY = 0.55;

  // `_queue_achievement_save`: a save already pending keeps its due time.
  void queue();
  // True once when the pending save is due; the caller then writes the records.
  bool advance(double delta);
  // True when a save was pending (the caller writes it now); the timer is idle afterwards.
  bool flush();

  bool achievement_save_pending() const { return pending_; }
  double time_left() const { return pending_ ? remaining_ : 0.0; }

 private:
  bool pending_ = false;
  double remaining_ = 0.0;
};

}  // namespace board
