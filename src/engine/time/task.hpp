#pragma once
// Task<T>: the coroutine type of the game's awaited flows.
//
//   Task<> Game::begin_round() {
//     co_await next_frame(*get_tree());
//     co_await timer(*get_tree(), 0.25);
//     co_await intro_tween->finished;
//   }
//
// A task is lazy: it runs only when awaited by another task or started as a flow with
// start_flow() (flow.hpp), which ties it to an owner node. Awaiting runs the callee at once and
// resumes the caller when the callee returns, so a virtual routine can be awaited from its
// override (`co_await Base::begin_round();`). Destroying a task destroys its coroutine frame
// and, through it, every task it is awaiting.
//
// Lifetimes: a member coroutine uses `this` after every await, which is safe when the flow is
// owned by that node (or an ancestor), because the flow ends when the owner leaves the tree.
// Pass arguments by value rather than by reference to temporaries, and do not make coroutine
// lambdas with captures unless the lambda object outlives the flow.

#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace engine {

class FlowState;
template <class T = void>
class Task;

namespace detail {

struct TaskPromiseBase {
  std::coroutine_handle<> continuation;  // the awaiting task; empty for a flow's root
  FlowState* flow = nullptr;             // the flow this task runs in; it outlives the frame
  std::exception_ptr error;

  std::suspend_always initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept {
      std::coroutine_handle<> next = self.promise().continuation;
      return next ? next : std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }

  void unhandled_exception() noexcept { error = std::current_exception(); }
};

// The awaiters of this module need the flow of the awaiting coroutine.
template <class Promise>
concept FlowPromise = std::is_base_of_v<TaskPromiseBase, Promise>;

template <class T>
struct TaskPromise : TaskPromiseBase {
  std::optional<T> value;
  Task<T> get_return_object() noexcept;
  template <class U>
  void return_value(U&& result) {
    value.emplace(std::forward<U>(result));
  }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
  Task<void> get_return_object() noexcept;
  void return_void() noexcept {}
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle handle) : handle_(handle) {}
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }

  // Awaiting a task runs it inside the caller's flow. Its exception, if any, is rethrown here.
  auto operator co_await() && noexcept { return Awaiter{handle_}; }
  auto operator co_await() & noexcept { return Awaiter{handle_}; }

 private:
  struct Awaiter {
    Handle callee;

    bool await_ready() const noexcept { return !callee || callee.done(); }
    template <detail::FlowPromise Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> caller) noexcept {
      callee.promise().continuation = caller;
      callee.promise().flow = caller.promise().flow;
      return callee;
    }
    T await_resume() {
      if constexpr (std::is_void_v<T>) {
        if (callee && callee.promise().error) std::rethrow_exception(callee.promise().error);
      } else {
        // An empty task has no result to give: that is a programming error, reported loudly.
        if (!callee) throw std::logic_error("awaited an empty Task");
        if (callee.promise().error) std::rethrow_exception(callee.promise().error);
        return std::move(*callee.promise().value);
      }
    }
  };

  void reset() {
    if (handle_) std::exchange(handle_, {}).destroy();
  }

  Handle handle_;
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
  return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() noexcept {
  return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
}  // namespace detail

}  // namespace engine
