#pragma once
// Worker threads that report a failed start, sleeping, and the hand-over of work to the main
// thread. A failed start never throws: callers fall back (e.g. run the job on the main thread).

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

using Mutex = std::mutex;
using RecursiveMutex = std::recursive_mutex;
using MutexLock = std::lock_guard<std::mutex>;

enum class ThreadStartResult { Ok, AlreadyRunning, Failed };

// A joinable worker. Destroying a Thread that was started and not joined joins it (with a
// warning), so a worker never outlives the objects it was given.
class Thread {
 public:
  Thread() = default;
  ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  Thread(Thread&&) noexcept = default;
  // Joins the thread this one held before taking over the other.
  Thread& operator=(Thread&& other) noexcept;

  // Starts `body` on a new thread; `name` appears in logs. Failed when the system refuses a
  // thread or a test forces the failure; the body then never runs.
  ThreadStartResult start(std::function<void()> body, std::string name = {});
  // True between a successful start and join(): the thread may still be running or done.
  bool is_started() const { return thread_.joinable(); }
  // True while the body has not returned yet.
  bool is_alive() const { return alive_ && alive_->load(std::memory_order_acquire); }
  // Waits for the body to return. No-op if not started; a thread cannot join itself (warning).
  void join();
  const std::string& get_name() const { return name_; }

 private:
  std::thread thread_;
  std::shared_ptr<std::atomic<bool>> alive_;
  std::string name_;
};

void thread_sleep_ms(int milliseconds);
void thread_sleep_us(long long microseconds);

// The thread that created the first SceneTree or called mark_main_thread(); defaults to the
// thread that first asks.
bool is_main_thread();
void mark_main_thread();

// Runs `call` on the main thread, exactly once, at the start of the next
// SceneTree::process_frame. Safe from any thread, including the main thread.
void post_to_main(std::function<void()> call);

// The queue behind post_to_main; the scene tree flushes it each frame.
class MainThreadQueue {
 public:
  static MainThreadQueue& instance();
  void post(std::function<void()> call);
  // Runs the calls posted so far; calls posted while it runs wait for the next flush.
  // Returns how many ran.
  std::size_t flush();
  std::size_t pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  std::vector<std::function<void()>> running_;
};

namespace testing {
// While set, every Thread::start fails as if the system had no thread to give.
void force_thread_start_failure(bool fail);
bool is_thread_start_failure_forced();
}  // namespace testing

}  // namespace engine
