/*
 * Counts a timer down by frame deltas and emits its timeout once; advance() returns true while the
 * timer still has to run.
 */
#include "engine/time/scene_tree_timer.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/time/time_scale.hpp"
#include "engine/time/time_system.hpp"

namespace engine {

SceneTreeTimer::SceneTreeTimer(double seconds, bool process_always, bool ignore_time_scale)
    : time_left_(seconds), process_always_(process_always), ignore_time_scale_(ignore_time_scale) {}

bool SceneTreeTimer::advance(double delta, bool tree_paused) {
  if (fired_) return false;
  // Paused time is not counted, but the timer stays alive.
  if (tree_paused && !process_always_) return true;
  // At a time scale of 0.5, a delta of 0.1 takes off 0.05.
  time_left_ -= ignore_time_scale_ ? delta : delta * get_time_scale();
  if (time_left_ > 0.0) return true;
  time_left_ = 0.0;
  // Set before the emit, so a listener that calls advance() again cannot fire it twice.
  fired_ = true;
  timeout.emit();
  return false;
}

std::shared_ptr<SceneTreeTimer> create_timer(SceneTree& tree, double seconds, bool process_always,
                                             bool ignore_time_scale) {
  if (!std::isfinite(seconds)) {
    // A timer that never fires would hang whoever awaits it.
    push_warning("timer length is not a number", "the timer fires on the next frame");
    // Infinity lands here too, not only NaN.
    seconds = 0.0;
  }
  auto timer = std::make_shared<SceneTreeTimer>(seconds, process_always, ignore_time_scale);
  TimeSystem::of(tree).add_timer(timer);
  return timer;
}

}  // namespace engine
