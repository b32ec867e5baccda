#pragma once
// One-shot timers: `timeout` fires once after the given seconds of frame time, then the tree
// lets go of the timer. Keep the shared_ptr only to read time_left or change it.

#include <memory>

#include "engine/core/signal.hpp"

namespace engine {

class SceneTree;

class SceneTreeTimer {
 public:
  SceneTreeTimer(double seconds, bool process_always, bool ignore_time_scale);

  double get_time_left() const { return time_left_; }
  void set_time_left(double seconds) { time_left_ = seconds; }
  bool is_stopped() const { return fired_; }

  Signal<> timeout;

  // Advances by one frame; returns false once it has fired.
  bool advance(double delta, bool tree_paused);

 private:
  double time_left_;
  bool process_always_;
  bool ignore_time_scale_;
  bool fired_ = false;
};

// `process_always`: the timer also runs while the tree is paused. `ignore_time_scale`: it
// counts real frame time whatever the global time scale is.
std::shared_ptr<SceneTreeTimer> create_timer(SceneTree& tree, double seconds,
                                             bool process_always = true,
                                             bool ignore_time_scale = false);

}  // namespace engine
