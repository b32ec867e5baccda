/*
 * Builds the frame awaiters from the tree's time system and wraps timers and tweens as small
 * tasks.
 */
#include "engine/time/awaiters.hpp"

#include "engine/time/scene_tree_timer.hpp"
#include "engine/time/tween.hpp"

namespace engine {

detail::FrameAwaiter next_frame(SceneTree& tree) {
  return detail::FrameAwaiter(TimeSystem::of(tree), detail::FrameWait::Next);
}

detail::FrameAwaiter frame_drawn(SceneTree& tree) {
  return detail::FrameAwaiter(TimeSystem::of(tree), detail::FrameWait::Drawn);
}

Task<> timer(SceneTree& tree, double seconds, bool process_always, bool ignore_time_scale) {
  // This local lives in the coroutine frame, so the timer and its awaited signal stay alive while
  // the flow is suspended.
  std::shared_ptr<SceneTreeTimer> one_shot =
      create_timer(tree, seconds, process_always, ignore_time_scale);
  co_await one_shot->timeout;
}

Task<> tween_ended(std::shared_ptr<Tween> tween) {
  if (tween && tween->is_valid()) co_await tween->ended;
}

}  // namespace engine
