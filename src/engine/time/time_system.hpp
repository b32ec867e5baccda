#pragma once
// The per-tree hub of tweens, timers and flows. Made on first use for a tree and driven by it:
// next-frame waits resume on the tree's `process_frame` signal (before the nodes' _process),
// timers and then tweens advance in the tree's frame processor (after the nodes), frame-drawn
// waits resume on `frame_post_draw`. It lives exactly as long as its tree. Main thread only.

#include <memory>
#include <vector>

#include "engine/time/flow.hpp"

namespace engine {

class SceneTree;
class SceneTreeTimer;
class Tween;

class TimeSystem {
 public:
  // The time system of `tree`, made and hooked into the tree's frame on first use.
  static TimeSystem& of(SceneTree& tree);
  // The time system of `tree` if one was made, else nullptr.
  static TimeSystem* find(const SceneTree& tree);

  // Only of() makes one, so a tree never has two.
  class Key {
    friend class TimeSystem;
    Key() = default;
  };
  TimeSystem(Key key, SceneTree& tree);
  ~TimeSystem();
  TimeSystem(const TimeSystem&) = delete;
  TimeSystem& operator=(const TimeSystem&) = delete;

  SceneTree& tree() const { return tree_; }

  void add_tween(std::shared_ptr<Tween> tween);
  void add_timer(std::shared_ptr<SceneTreeTimer> timer);
  void add_flow(std::shared_ptr<FlowState> flow);
  void wait_next_frame(detail::Waiter waiter);
  void wait_frame_drawn(detail::Waiter waiter);

  std::size_t tween_count() const { return tweens_.size(); }
  std::size_t timer_count() const { return timers_.size(); }
  // Flows that have not ended yet (ended ones are swept once per frame).
  std::size_t flow_count() const;

  // The frame processor.
  void process(double delta, bool paused);
  void resume_next_frame_waiters();
  void resume_frame_drawn_waiters();

 private:
  SceneTree& tree_;
  std::vector<std::shared_ptr<Tween>> tweens_;
  std::vector<std::shared_ptr<SceneTreeTimer>> timers_;
  std::vector<std::shared_ptr<FlowState>> flows_;
  std::vector<detail::Waiter> next_frame_waiters_;
  std::vector<detail::Waiter> frame_drawn_waiters_;
};

}  // namespace engine
