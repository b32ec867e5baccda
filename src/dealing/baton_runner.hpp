#pragma once
// Runs a long computation in slices on the main thread's behalf so that frames keep coming.
// The body runs on a helper thread, but the two threads hand a baton back and forth and never
// run at the same time: resume() gives the body the baton and waits until the body yields or
// ends. So the body may read and write main-thread state freely, and it can yield from any
// depth of recursion, which a stackless coroutine cannot.

#include <condition_variable>
#include <functional>
#include <mutex>

#include "engine/core/thread.hpp"

namespace dealing {

class BatonRunner {
 public:
  BatonRunner() = default;
  BatonRunner(const BatonRunner&) = delete;
  BatonRunner& operator=(const BatonRunner&) = delete;
  // Lets the body run to its end without yielding, then joins.
  ~BatonRunner();

  // Prepares `body` on a helper thread; it does not run before the first resume(). False when
  // no thread could start: the caller runs the body itself.
  bool start(std::function<void()> body);
  // Main thread: runs the body until it yields or ends; true once it has ended.
  bool resume();
  // Body: gives the baton back and waits for the next resume(). Returns at once while
  // finishing, so the body then runs straight to its end.
  void yield();
  // Main thread: runs the body to its end without further yields and joins the helper.
  void finish();

  bool started() const { return started_; }
  bool ended() const;

 private:
  enum class Turn { Main, Body };
  mutable std::mutex mutex_;
  std::condition_variable turn_changed_;
  Turn turn_ = Turn::Main;
  bool ended_ = false;
  bool finishing_ = false;
  bool started_ = false;
  engine::Thread thread_;
};

}  // namespace dealing
