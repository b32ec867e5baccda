#pragma once
// Tween: a scripted animation of values, processed by the tree after the nodes each frame.
//
//   auto tween = create_tween(*tile);            // dies when `tile` leaves the tree
//   tween->tween_property(&tile->opacity, 1.0f, 0.09).set_delay(delay);
//   tween->parallel().tween_method<Vector2>([tile](Vector2 s) { tile->set_scale(s); },
//                                           {0.68f, 0.68f}, {1, 1}, 0.23)
//       .set_trans(Transition::Back).set_ease(Ease::Out);
//   tween->tween_callback([this] { finish_intro(); });
//   co_await tween->finished;
//
// Steps run one after the other; tweeners appended with parallel() (or all of them after
// set_parallel()) join the step before. A tween starts the next time the tree processes
// tweens (the same frame when made in _process) and cannot be extended after that. `finished` fires
// once when the last loop ends; a killed tween never fires it, so a flow that must go on either way
// awaits `ended` instead. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"
#include "engine/time/transition.hpp"
#include "engine/time/tweener.hpp"

namespace engine {

class SceneTree;

enum class TweenPauseMode {
  Bound,    // processes when its owner can (the owner's process mode); unowned: as Stop
  Stop,     // stops while the tree is paused
  Process,  // runs while paused too
};

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  // Made through create_tween(); a tween without a live owner is born invalid.
  Tween(Node* owner, bool valid);
  ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // --- tweeners ----------------------------------------------------------------------------
  // A field of the owner (or of anything that lives at least as long as it); the start value
  // is read when the step starts.
  template <Tweenable T>
  ValueTweener<T>& tween_property(T* field, std::type_identity_t<T> to, double duration) {
    return append_value<T>([field] { return *field; }, [field](T value) { *field = value; }, to,
                           duration);
  }
  // A field of `target`: when `target` is freed first, the tween is killed rather than write
  // into freed memory.
  template <Tweenable T>
  ValueTweener<T>& tween_property(const Object& target, T* field, std::type_identity_t<T> to,
                                  double duration) {
    ValueTweener<T>& tweener = tween_property(field, to, duration);
    tweener.guard_target(&target);
    return tweener;
  }
  // A property behind a getter and a setter.
  template <Tweenable T>
  ValueTweener<T>& tween_property(std::function<T()> getter,
                                  std::function<void(std::type_identity_t<T>)> setter,
                                  std::type_identity_t<T> to, double duration) {
    return append_value<T>(std::move(getter), std::move(setter), to, duration);
  }
  // Calls `method` with the value moving from `from` to `to`; bind arguments in the lambda.
  template <Tweenable T>
  ValueTweener<T>& tween_method(std::function<void(std::type_identity_t<T>)> method, T from,
                                std::type_identity_t<T> to, double duration) {
    return append_value<T>({}, std::move(method), to, duration).from(from);
  }
  CallbackTweener& tween_callback(std::function<void()> callback);
  IntervalTweener& tween_interval(double seconds);

  // --- structure ---------------------------------------------------------------------------
  // From now on every tweener joins the step of the one before (until chain()).
  Tween& set_parallel(bool parallel = true);
  // The next tweener joins the step of the one before.
  Tween& parallel();
  // The next tweener starts a new step, even after set_parallel().
  Tween& chain();
  // Runs the steps `loops` times; 0 loops forever (a negative count runs once, warned).
  Tween& set_loops(int loops = 0);
  // Defaults for tweeners appended after this call.
  Tween& set_trans(Transition transition);
  Tween& set_ease(Ease ease);
  Tween& set_pause_mode(TweenPauseMode mode);
  Tween& set_ignore_time_scale(bool ignore = true);
  Tween& set_speed_scale(double speed);

  // --- control -----------------------------------------------------------------------------
  // Stops for good without emitting `finished`.
  void kill();
  void pause();
  void play();
  // Valid and not paused.
  bool is_running() const { return valid_ && !paused_; }
  // Neither finished nor killed.
  bool is_valid() const { return valid_; }
  int get_loops_left() const;
  // Seconds this tween has advanced (scaled), over all loops.
  double get_total_elapsed_time() const { return total_elapsed_; }

  Signal<> finished;
  Signal<int> loop_finished;  // loops completed so far, when another loop follows
  Signal<int> step_finished;  // index of the step that ended
  Signal<> ended;             // after `finished`, or on kill

  // Advances by one frame of the tree; returns false once the tween is done with.
  bool advance(double delta, bool tree_paused);

 private:
  friend std::shared_ptr<Tween> create_tween(Node& owner);

  struct Step {
    std::vector<std::unique_ptr<Tweener>> tweeners;
    double elapsed = 0.0;
  };

  template <Tweenable T>
  ValueTweener<T>& append_value(std::function<T()> getter, std::function<void(T)> setter, T to,
                                double duration) {
    auto tweener = std::make_unique<ValueTweener<T>>(std::move(getter), std::move(setter), to,
                                                     duration, default_transition_, default_ease_);
    ValueTweener<T>& ref = *tweener;
    append(std::move(tweener));
    return ref;
  }
  void append(std::unique_ptr<Tweener> tweener);
  bool owner_present() const;
  bool may_process(bool tree_paused) const;
  bool start_step(std::size_t index);
  double step_length(const Step& step) const;
  void run(double delta);
  void finish();
  void disconnect_owner();

  WeakRef<Node> owner_;
  bool bound_ = false;
  ConnectionId exit_connection_ = 0;
  std::vector<Step> steps_;
  // Tweeners appended after the tween started never run; they are kept so the references
  // handed out stay valid.
  std::vector<std::unique_ptr<Tweener>> refused_;
  std::size_t current_step_ = 0;
  int loops_ = 1;
  int loops_done_ = 0;
  double loop_time_ = 0.0;
  double total_elapsed_ = 0.0;
  double speed_scale_ = 1.0;
  Transition default_transition_ = Transition::Linear;
  Ease default_ease_ = Ease::InOut;
  TweenPauseMode pause_mode_ = TweenPauseMode::Bound;
  bool ignore_time_scale_ = false;
  bool parallel_all_ = false;
  bool next_parallel_ = false;
  bool next_chain_ = false;
  bool started_ = false;
  bool paused_ = false;
  bool valid_ = true;
};

// A tween bound to `owner`: killed when the owner leaves the tree (moving it to another
// parent counts) or is freed. An owner outside any tree gives an invalid tween (warning)
// that never runs.
std::shared_ptr<Tween> create_tween(Node& owner);
// A tween of the tree itself, bound to no node.
std::shared_ptr<Tween> create_tween(SceneTree& tree);

}  // namespace engine
