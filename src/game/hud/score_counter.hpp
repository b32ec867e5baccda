#pragma once
// The animated score counter: every gain counts in along its own cosine ease over its own
// duration, and overlapping gains simply add. Pure; the display shows `displayed_score`.

#include <cstdint>
#include <vector>

namespace game {

struct ScoreCount {
  double points = 0;    // size of the gain
  double duration = 0;  // seconds
  double age = 0;       // seconds since it started
};

class ScoreCounter {
 public:
  // Heads for `target`: a lower target (new round, reset) is shown at once; a higher one adds a
  // count of the new points over `duration`. Returns true when the target changed.
  bool animate_to(std::int64_t target, double duration);
  // Advances every count; returns true when the displayed value was recomputed.
  bool advance(double delta);
  // Shows `value` now; equal to the target it also drops every count.
  void set_displayed(double value);
  // Forgets the target (-1) and every count; shows `value`.
  void reset(double value = 0);

  double displayed_score() const { return displayed_score_; }
  std::int64_t score_counter_target() const { return score_counter_target_; }
  const std::vector<ScoreCount>& score_counts() const { return score_counts_; }
  bool counting() const { return !score_counts_.empty(); }

 private:
  double displayed_score_ = 0;
  std::int64_t score_counter_target_ = -1;
  std::vector<ScoreCount> score_counts_;
};

}  // namespace game
