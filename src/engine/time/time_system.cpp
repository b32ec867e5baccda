#include "engine/time/time_system.hpp"

#include <algorithm>
#include <unordered_map>

#include "engine/core/scene_tree.hpp"
#include "engine/time/scene_tree_timer.hpp"
#include "engine/time/tween.hpp"

namespace engine {
namespace {

// Trees that have a time system. An entry leaves with its system, which the tree's frame
// processor owns, so a later tree at the same address never finds a stale one.
std::unordered_map<const SceneTree*, TimeSystem*>& registry() {
  static std::unordered_map<const SceneTree*, TimeSystem*> systems;
  return systems;
}

// Resumes waiters in the order they began waiting. Waits begun meanwhile wait for the next
// round, so a flow that awaits the next frame again does not run twice in one frame.
void resume_all(std::vector<detail::Waiter>& queue) {
  std::vector<detail::Waiter> due;
  due.swap(queue);
  for (const detail::Waiter& waiter : due) waiter.resume();
}

}  // namespace

TimeSystem& TimeSystem::of(SceneTree& tree) {
  if (TimeSystem* existing = find(tree)) return *existing;
  auto system = std::make_shared<TimeSystem>(Key{}, tree);
  TimeSystem& ref = *system;
  std::weak_ptr<TimeSystem> weak = system;
  tree.process_frame_signal.connect([weak] {
    if (auto live = weak.lock()) live->resume_next_frame_waiters();
  });
  tree.frame_post_draw.connect([weak] {
    if (auto live = weak.lock()) live->resume_frame_drawn_waiters();
  });
  tree.add_frame_processor([system](double delta, bool paused) {
    // A local reference: the processor may be dropped while it runs (tree teardown).
    std::shared_ptr<TimeSystem> keep = system;
    keep->process(delta, paused);
  });
  return ref;
}

TimeSystem* TimeSystem::find(const SceneTree& tree) {
  auto it = registry().find(&tree);
  return it == registry().end() ? nullptr : it->second;
}

TimeSystem::TimeSystem(Key /*only of()*/, SceneTree& tree) : tree_(tree) {
  registry()[&tree] = this;
}

TimeSystem::~TimeSystem() {
  auto it = registry().find(&tree_);
  if (it != registry().end() && it->second == this) registry().erase(it);
  // Flows first: their frames may hold tweens and timers.
  std::vector<std::shared_ptr<FlowState>> flows;
  flows.swap(flows_);
  for (auto& flow : flows) flow->cancel();
  flows.clear();
  next_frame_waiters_.clear();
  frame_drawn_waiters_.clear();
  tweens_.clear();
  timers_.clear();
}

void TimeSystem::add_tween(std::shared_ptr<Tween> tween) {
  tweens_.push_back(std::move(tween));
}

void TimeSystem::add_timer(std::shared_ptr<SceneTreeTimer> timer) {
  timers_.push_back(std::move(timer));
}

void TimeSystem::add_flow(std::shared_ptr<FlowState> flow) {
  flows_.push_back(std::move(flow));
}

void TimeSystem::wait_next_frame(detail::Waiter waiter) {
  next_frame_waiters_.push_back(std::move(waiter));
}

void TimeSystem::wait_frame_drawn(detail::Waiter waiter) {
  frame_drawn_waiters_.push_back(std::move(waiter));
}

std::size_t TimeSystem::flow_count() const {
  return static_cast<std::size_t>(std::count_if(
      flows_.begin(), flows_.end(), [](const auto& flow) { return !flow->is_finished(); }));
}

void TimeSystem::resume_next_frame_waiters() {
  resume_all(next_frame_waiters_);
}

void TimeSystem::resume_frame_drawn_waiters() {
  resume_all(frame_drawn_waiters_);
}

void TimeSystem::process(double delta, bool paused) {
  // Indices, not iterators: timeouts and tween callbacks resume flows that add timers and
  // tweens. Those first advance next frame.
  const std::size_t timer_count = timers_.size();
  for (std::size_t i = 0; i < timer_count; ++i) {
    std::shared_ptr<SceneTreeTimer> timer = timers_[i];
    if (!timer->advance(delta, paused)) timers_[i].reset();
  }
  std::erase(timers_, nullptr);

  const std::size_t tween_count = tweens_.size();
  for (std::size_t i = 0; i < tween_count; ++i) {
    std::shared_ptr<Tween> tween = tweens_[i];
    if (!tween->advance(delta, paused)) tweens_[i].reset();
  }
  std::erase(tweens_, nullptr);

  // Flows whose owner vanished without a tree_exiting (freed outside the tree) end here.
  for (std::size_t i = 0; i < flows_.size(); ++i) {
    if (!flows_[i]->is_finished() && !flows_[i]->owner_present()) flows_[i]->cancel();
  }
  std::erase_if(flows_, [](const auto& flow) { return flow->is_finished(); });
}

}  // namespace engine
