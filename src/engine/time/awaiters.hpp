#pragma once
// What a flow can await besides another Task:
//   co_await next_frame(tree);          // resumes on the next frame's `process_frame`
//   co_await frame_drawn(tree);         // resumes after the current frame is on screen
//   co_await timer(tree, 0.9, true, true);
//   co_await tween->finished;           // any Signal<...>: gives its value(s)
//   co_await tween_ended(tween);        // finished, killed, or never valid: never hangs
//   int slot = co_await picker.slot_chosen;
// Every wait resumes at most once; a cancelled flow is never resumed. A signal resumes its
// awaiter inside emit(), so await only signals emitted on the main thread. A flow cancelled
// while awaiting a signal leaves an inert one-shot connection until the signal fires or dies.

#include <coroutine>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>

#include "engine/core/signal.hpp"
#include "engine/time/flow.hpp"
#include "engine/time/task.hpp"
#include "engine/time/time_system.hpp"

namespace engine {

class SceneTree;
class Tween;

namespace detail {

enum class FrameWait { Next, Drawn };

class FrameAwaiter {
 public:
  FrameAwaiter(TimeSystem& system, FrameWait kind) : system_(system), kind_(kind) {}
  bool await_ready() const noexcept { return false; }
  template <FlowPromise Promise>
  bool await_suspend(std::coroutine_handle<Promise> handle) {
    Waiter waiter = make_waiter(handle);
    if (!waiter.flow.lock()) return false;  // reported; carry on rather than hang
    if (kind_ == FrameWait::Next) {
      system_.wait_next_frame(std::move(waiter));
    } else {
      system_.wait_frame_drawn(std::move(waiter));
    }
    return true;
  }
  void await_resume() const noexcept {}

 private:
  TimeSystem& system_;
  FrameWait kind_;
};

template <class... Args>
struct SignalResult {
  using type = std::tuple<std::decay_t<Args>...>;
};
template <>
struct SignalResult<> {
  using type = void;
};
template <class Arg>
struct SignalResult<Arg> {
  using type = std::decay_t<Arg>;
};

template <class... Args>
class SignalAwaiter {
 public:
  using Result = typename SignalResult<Args...>::type;

  explicit SignalAwaiter(Signal<Args...>& signal) : signal_(signal) {}
  bool await_ready() const noexcept { return false; }
  template <FlowPromise Promise>
  bool await_suspend(std::coroutine_handle<Promise> handle) {
    Waiter waiter = make_waiter(handle);
    if (!waiter.flow.lock()) return false;
    // The awaiter lives in the suspended frame, which exists exactly as long as the waiter is
    // current; a connection outliving a cancelled flow finds it stale and does nothing.
    signal_.connect(
        [this, waiter](Args... args) {
          if (!waiter.is_current()) return;
          if constexpr (sizeof...(Args) > 0) value_.emplace(args...);
          waiter.resume();
        },
        CONNECT_ONE_SHOT);
    return true;
  }
  Result await_resume() {
    if constexpr (!std::is_void_v<Result>) {
      if (!value_) return Result{};  // resumed without an emission: only on a failed wait
      return std::move(*value_);
    }
  }

 private:
  struct Empty {};
  using Stored = std::conditional_t<std::is_void_v<Result>, Empty, Result>;

  Signal<Args...>& signal_;
  std::optional<Stored> value_;
};

}  // namespace detail

// Resumes at the start of the next frame (the tree's `process_frame` signal).
detail::FrameAwaiter next_frame(SceneTree& tree);
// Resumes once the frame in progress has been drawn (`frame_post_draw`).
detail::FrameAwaiter frame_drawn(SceneTree& tree);
// Waits `seconds` on a one-shot timer (see create_timer).
Task<> timer(SceneTree& tree, double seconds, bool process_always = true,
             bool ignore_time_scale = false);

// Returns once `tween` has finished or was killed; at once for an invalid or null tween.
Task<> tween_ended(std::shared_ptr<Tween> tween);

template <class... Args>
detail::SignalAwaiter<Args...> operator co_await(Signal<Args...>& signal) {
  return detail::SignalAwaiter<Args...>(signal);
}

}  // namespace engine
