#pragma once
// The pieces of a tween's steps: value tweeners (a setter driven from a start to an end value
// along a transition), callbacks and intervals. Made through Tween, configured by chaining:
//   tween->tween_property(&scale, 1.0f, 0.26).from(0.975f).set_trans(Transition::Back);

#include <functional>
#include <type_traits>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/time/transition.hpp"

namespace engine {

// How a value type moves between two values; weight 0 is `from`, 1 is `to`.
inline float interpolate(float from, float to, double weight) {
  return from + (to - from) * static_cast<float>(weight);
}
inline double interpolate(double from, double to, double weight) {
  return from + (to - from) * weight;
}
inline Vector2 interpolate(Vector2 from, Vector2 to, double weight) {
  return from + (to - from) * static_cast<float>(weight);
}
inline Color interpolate(const Color& from, const Color& to, double weight) {
  return from + (to - from) * static_cast<float>(weight);
}

template <class T>
concept Tweenable = requires(T a, T b, double w) {
  { interpolate(a, b, w) } -> std::convertible_to<T>;
  { a + b } -> std::convertible_to<T>;
};

class Tweener {
 public:
  virtual ~Tweener() = default;
  // The step this tweener belongs to begins (again, on every loop).
  virtual void start() { done_ = false; }
  // Brings the tweener to `time` seconds into its step; returns true once it is done.
  virtual bool update(double time) = 0;
  // Delay plus run time: the step lasts as long as its longest tweener.
  virtual double total_time() const { return delay_; }
  bool is_done() const { return done_; }
  // The object whose field this tweener writes, if it was named; once it is gone the tween
  // must not run this tweener again.
  void guard_target(const Object* target) {
    target_ = target ? target->get_instance_id() : ObjectId{};
  }
  bool target_alive() const { return !target_ || is_instance_valid(target_); }

 protected:
  ObjectId target_;
  double delay_ = 0.0;
  bool done_ = false;
};

template <Tweenable T>
class ValueTweener final : public Tweener {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  ValueTweener(Getter getter, Setter setter, T to, double duration, Transition transition,
               Ease ease)
      : getter_(std::move(getter)),
        setter_(std::move(setter)),
        to_(to),
        duration_(duration > 0.0 ? duration : 0.0),
        transition_(transition),
        ease_(ease) {}

  ValueTweener& set_trans(Transition transition) {
    transition_ = transition;
    return *this;
  }
  ValueTweener& set_ease(Ease ease) {
    ease_ = ease;
    return *this;
  }
  ValueTweener& set_delay(double seconds) {
    delay_ = seconds > 0.0 ? seconds : 0.0;
    return *this;
  }
  // Starts from `value` instead of the value found when the step starts.
  ValueTweener& from(T value) {
    from_ = value;
    has_from_ = true;
    return *this;
  }
  // The end value is start + `to` instead of `to`.
  ValueTweener& as_relative() {
    relative_ = true;
    return *this;
  }

  void start() override {
    Tweener::start();
    start_ = has_from_ ? from_ : (getter_ ? getter_() : T{});
    end_ = relative_ ? start_ + to_ : to_;
  }

  bool update(double time) override {
    if (done_) return true;
    if (time < delay_) return false;
    const double progress = duration_ > 0.0 ? (time - delay_) / duration_ : 1.0;
    if (progress >= 1.0) {
      done_ = true;
      setter_(end_);  // exactly the end value, whatever rounding the curve does
      return true;
    }
    setter_(interpolate(start_, end_, transition_value(transition_, ease_, progress)));
    return false;
  }

  double total_time() const override { return delay_ + duration_; }

 private:
  Getter getter_;
  Setter setter_;
  T to_;
  T from_{};
  T start_{};
  T end_{};
  double duration_;
  Transition transition_;
  Ease ease_;
  bool has_from_ = false;
  bool relative_ = false;
};

class CallbackTweener final : public Tweener {
 public:
  explicit CallbackTweener(std::function<void()> callback) : callback_(std::move(callback)) {}
  CallbackTweener& set_delay(double seconds) {
    delay_ = seconds > 0.0 ? seconds : 0.0;
    return *this;
  }
  bool update(double time) override {
    if (done_) return true;
    if (time < delay_) return false;
    done_ = true;
    if (callback_) callback_();
    return true;
  }

 private:
  std::function<void()> callback_;
};

class IntervalTweener final : public Tweener {
 public:
  explicit IntervalTweener(double seconds) { delay_ = seconds > 0.0 ? seconds : 0.0; }
  bool update(double time) override {
    done_ = done_ || time >= delay_;
    return done_;
  }
};

}  // namespace engine
