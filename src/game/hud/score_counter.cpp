/*
 * Counts a shown score up to its target, with overlapping gains each easing on their own.
 * animate_to queues a gain, and advance, called with each time step, shows the target minus what
 * the running gains still lack.
 */
#include "game/hud/score_counter.hpp"

#include <cmath>
#include <numbers>

namespace game {

bool ScoreCounter::animate_to(std::int64_t target, double duration) {
  if (target == score_counter_target_) return false;
  // A lower target is shown at once; set_displayed then drops the running gains because the value
  // equals the target.
  if (target < score_counter_target_) {
    score_counter_target_ = target;
    set_displayed(static_cast<double>(target));
    return true;
  }
  const double points = counting() ? static_cast<double>(target - score_counter_target_)
                                   : static_cast<double>(target) - displayed_score_;
  score_counter_target_ = target;
  if (points > 0) {
    // A zero duration would divide by zero in the ease; it simply lands next frame.
    score_counts_.push_back({points, duration > 0 ? duration : 1e-6, 0.0});
  }
  return true;
}

bool ScoreCounter::advance(double delta) {
  if (score_counts_.empty()) return false;
  double lacking = 0;
  // Runs backwards so that erasing an entry does not shift those still to be visited.
  for (std::size_t k = score_counts_.size(); k-- > 0;) {
    ScoreCount& count = score_counts_[k];
    count.age += delta;
    if (count.age >= count.duration) {
      score_counts_.erase(score_counts_.begin() + static_cast<std::ptrdiff_t>(k));
      continue;
    }
    // The share falls from 1 to 0: a gain of 30 lacks 15 at half its duration.
    lacking += count.points * (0.5 + 0.5 * std::cos(std::numbers::pi * count.age / count.duration));
  }
  set_displayed(static_cast<double>(score_counter_target_) - lacking);
  return true;
}

void ScoreCounter::set_displayed(double value) {
  if (value == static_cast<double>(score_counter_target_)) score_counts_.clear();
  displayed_score_ = value;
}

void ScoreCounter::reset(double value) {
  score_counts_.clear();
  score_counter_target_ = -1;
  displayed_score_ = value;
}

}  // namespace game
