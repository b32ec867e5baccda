/*
 * Collects tweeners into steps and plays those steps from the tree's frame. Until the first
 * processed frame, append() sorts each tweener into a step; after that TimeSystem calls advance(),
 * which checks validity, owner and pausing, scales the delta and hands it to run(). finish() and
 * kill() both clear valid_ before they emit, and code that has just called out to user code tests
 * it before going on.
 */
#include "engine/time/tween.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/time/time_scale.hpp"
#include "engine/time/time_system.hpp"

namespace engine {

Tween::Tween(Node* owner, bool valid) : owner_(owner), bound_(owner != nullptr), valid_(valid) {}

Tween::~Tween() {
  disconnect_owner();
}

CallbackTweener& Tween::tween_callback(std::function<void()> callback) {
  auto tweener = std::make_unique<CallbackTweener>(std::move(callback));
  CallbackTweener& ref = *tweener;
  append(std::move(tweener));
  return ref;
}

IntervalTweener& Tween::tween_interval(double seconds) {
  auto tweener = std::make_unique<IntervalTweener>(seconds);
  IntervalTweener& ref = *tweener;
  append(std::move(tweener));
  return ref;
}

void Tween::append(std::unique_ptr<Tweener> tweener) {
  if (started_) {
    // Growing the steps while they run would move them under the running step.
    push_warning("tween already started", "the tweener is ignored; make a new tween instead");
    refused_.push_back(std::move(tweener));
    return;
  }
  // parallel() and chain() outrank the set_parallel() mode, but for one tweener only. The very
  // first tweener opens a step whatever the flags say. With set_parallel() on, appending A, B,
  // chain(), C gives the steps {A, B} and {C}.
  const bool join = !steps_.empty() && (next_parallel_ || (parallel_all_ && !next_chain_));
  next_parallel_ = false;
  next_chain_ = false;
  if (!join) steps_.emplace_back();
  steps_.back().tweeners.push_back(std::move(tweener));
}

Tween& Tween::set_parallel(bool parallel) {
  parallel_all_ = parallel;
  return *this;
}

Tween& Tween::parallel() {
  next_parallel_ = true;
  next_chain_ = false;
  return *this;
}

Tween& Tween::chain() {
  next_chain_ = true;
  next_parallel_ = false;
  return *this;
}

Tween& Tween::set_loops(int loops) {
  if (loops < 0) {
    // Probably a miscount; an animation that never ends would be the worse guess.
    push_warning("negative tween loop count", "the tween runs once");
    loops = 1;
  }
  loops_ = loops;
  return *this;
}

Tween& Tween::set_trans(Transition transition) {
  default_transition_ = transition;
  return *this;
}

Tween& Tween::set_ease(Ease ease) {
  default_ease_ = ease;
  return *this;
}

Tween& Tween::set_pause_mode(TweenPauseMode mode) {
  pause_mode_ = mode;
  return *this;
}

Tween& Tween::set_ignore_time_scale(bool ignore) {
  ignore_time_scale_ = ignore;
  return *this;
}

Tween& Tween::set_speed_scale(double speed) {
  // An unusable speed resets the factor to 1 instead of keeping the earlier one. 0 is accepted and
  // holds the tween's time still.
  speed_scale_ = std::isfinite(speed) && speed >= 0.0 ? speed : 1.0;
  return *this;
}

void Tween::kill() {
  // valid_ is cleared before the signal goes out, so a nested kill() from a handler returns here
  // and `ended` fires once.
  if (!valid_) return;
  valid_ = false;
  disconnect_owner();
  std::shared_ptr<Tween> keep_alive = weak_from_this().lock();
  ended.emit();
}

void Tween::pause() {
  paused_ = true;
}

void Tween::play() {
  paused_ = false;
}

int Tween::get_loops_left() const {
  if (loops_ == 0) return -1;
  return std::max(loops_ - loops_done_, 0);
}

bool Tween::owner_present() const {
  if (!bound_) return true;
  // bound_ outlives the node: a null owner_ here means the owner was freed, not that the tween
  // never had one.
  const Node* owner = owner_.get();
  return owner != nullptr && owner->is_inside_tree();
}

bool Tween::may_process(bool tree_paused) const {
  switch (pause_mode_) {
    case TweenPauseMode::Process:
      return true;
    case TweenPauseMode::Stop:
      return !tree_paused;
    case TweenPauseMode::Bound:
      if (const Node* owner = owner_.get()) return owner->can_process();
      return !tree_paused;
  }
  return !tree_paused;
}

bool Tween::advance(double delta, bool tree_paused) {
  if (!valid_) return false;
  if (!owner_present()) {
    kill();
    return false;
  }
  // Returning true while paused keeps the tween in TimeSystem's list. The owner test comes first,
  // so a paused tween still ends when its owner goes.
  if (paused_ || !may_process(tree_paused)) return true;
  const double scale = ignore_time_scale_ ? 1.0 : get_time_scale();
  run(delta * scale * speed_scale_);
  return valid_;
}

bool Tween::start_step(std::size_t index) {
  Step& step = steps_[index];
  step.elapsed = 0.0;
  for (auto& tweener : step.tweeners) {
    if (!tweener->target_alive()) {
      kill();
      return false;
    }
    tweener->start();  // may run a getter of the game's
    if (!valid_) return false;
  }
  return true;
}

// The longest tweener sets the length: 0.2 beside 0.5 gives a step of 0.5.
double Tween::step_length(const Step& step) const {
  double length = 0.0;
  for (const auto& tweener : step.tweeners) length = std::max(length, tweener->total_time());
  return length;
}

void Tween::run(double delta) {
  if (!started_) {
    // Set before the first start_step(), so a getter that appends to this tween is refused instead
    // of growing steps_ under the loop.
    started_ = true;
    if (steps_.empty()) {
      // Nothing to animate (e.g. no tile needed a fill): done at once, awaiters go on.
      finish();
      return;
    }
    current_step_ = 0;
    if (!start_step(0)) return;
  }
  total_elapsed_ += delta;
  double remaining = std::max(delta, 0.0);
  // User code runs inside the tweeners and signals; after each call the tween may be killed
  // or its owner gone, and then nothing more of it may run.
  const auto gone = [this] {
    if (valid_ && owner_present()) return false;
    kill();
    return true;
  };
  // A very short endless loop against a long frame would spin here for ages; past this many
  // rounds the rest of the frame's time is dropped.
  constexpr int kMaxLoopsPerFrame = 1000;
  int loops_this_frame = 0;
  // Each turn plays one step and passes leftover time to the next, so short steps lose no time to
  // frame boundaries. With intervals of 0.1 and 0.2 and a delta of 0.25, the first leaves 0.15,
  // which the second takes as its elapsed time before run() returns.
  while (true) {
    Step& step = steps_[current_step_];
    step.elapsed += remaining;
    bool step_done = true;
    for (auto& tweener : step.tweeners) {
      if (tweener->is_done()) continue;
      if (!tweener->target_alive()) {
        kill();
        return;
      }
      if (!tweener->update(step.elapsed)) step_done = false;
      if (gone()) return;
    }
    if (!step_done) return;
    const double length = step_length(step);
    remaining = std::max(step.elapsed - length, 0.0);
    // Sums step lengths rather than frame time, so a loop spread over many frames still has its
    // full length here at the wrap.
    loop_time_ += length;
    step_finished.emit(static_cast<int>(current_step_));
    if (gone()) return;
    if (++current_step_ == steps_.size()) {
      ++loops_done_;
      // With loops_ at 2, the first wrap emits loop_finished(1) and goes round again; the second
      // ends in finish() without a loop_finished.
      if (loops_ != 0 && loops_done_ >= loops_) {
        finish();
        return;
      }
      if (loop_time_ <= 0.0) {
        // An endless loop that takes no time would spin within one frame forever.
        push_warning("endless tween loop takes no time", "the tween is stopped");
        kill();
        return;
      }
      if (++loops_this_frame >= kMaxLoopsPerFrame) remaining = 0.0;
      loop_time_ = 0.0;
      current_step_ = 0;
      loop_finished.emit(loops_done_);
      if (gone()) return;
    }
    if (!start_step(current_step_)) return;
  }
}

void Tween::finish() {
  // Cleared first, so a kill() from a `finished` handler does nothing and `ended` still follows
  // exactly once.
  valid_ = false;
  disconnect_owner();
  // A handler may drop the last reference to this tween.
  std::shared_ptr<Tween> keep_alive = weak_from_this().lock();
  finished.emit();
  ended.emit();
}

void Tween::disconnect_owner() {
  // Id 0 means no connection, which lets kill() or finish() be followed by the destructor without
  // a second disconnect.
  if (exit_connection_ == 0) return;
  if (Node* owner = owner_.get()) owner->tree_exiting.disconnect(exit_connection_);
  exit_connection_ = 0;
}

std::shared_ptr<Tween> create_tween(Node& owner) {
  SceneTree* tree = owner.get_tree();
  if (tree == nullptr) {
    push_warning("tween not started",
                 "its owner \"" + owner.get_name() + "\" is not inside a scene tree");
    // Callers get an object rather than null, so chained set-up calls still work; it is not handed
    // to TimeSystem.
    return std::make_shared<Tween>(&owner, false);
  }
  auto tween = std::make_shared<Tween>(&owner, true);
  // A shared_ptr in the handler would let the owner's signal keep the tween alive.
  std::weak_ptr<Tween> weak = tween;
  tween->exit_connection_ = owner.tree_exiting.connect(
      [weak] {
        if (auto live = weak.lock()) live->kill();
      },
      CONNECT_ONE_SHOT);
  TimeSystem::of(*tree).add_tween(tween);
  return tween;
}

std::shared_ptr<Tween> create_tween(SceneTree& tree) {
  auto tween = std::make_shared<Tween>(nullptr, true);
  TimeSystem::of(tree).add_tween(tween);
  return tween;
}

}  // namespace engine
