/*
 * Wraps std::thread so that a refused start comes back as a result, and hands calls from any
 * thread to the one that flushes the queue. A started Thread shares an atomic flag with its body,
 * which clears it on return. Posted calls gather in queue_ under a mutex; flush() swaps them into
 * running_ and runs them with the lock released.
 */
#include "engine/core/thread.hpp"

#include <pthread.h>

#include <chrono>
#include <system_error>

#include "engine/core/log.hpp"

namespace engine {
namespace {

std::atomic<bool> g_force_start_failure{false};

}  // namespace

Thread::~Thread() {
  if (thread_.joinable()) {
    push_warning("Thread destroyed while started", "joining worker \"" + name_ + "\" first");
    join();
  }
}

Thread& Thread::operator=(Thread&& other) noexcept {
  if (this != &other) {
    // Assigning over a joinable std::thread terminates the program, so the old worker is waited
    // for first.
    join();
    thread_ = std::move(other.thread_);
    alive_ = std::move(other.alive_);
    name_ = std::move(other.name_);
  }
  return *this;
}

ThreadStartResult Thread::start(std::function<void()> body, std::string name) {
  // A worker whose body has returned but was not joined still counts as running here.
  if (thread_.joinable()) return ThreadStartResult::AlreadyRunning;
  name_ = std::move(name);
  if (g_force_start_failure.load(std::memory_order_acquire) || !body)
    return ThreadStartResult::Failed;
  // The flag starts true before the thread exists, so a body that ends at once cannot have its
  // false overwritten. The lambda holds its own reference, which keeps the flag valid when the
  // Thread is moved.
  auto alive = std::make_shared<std::atomic<bool>>(true);
  try {
    // Linux limits a thread name to 15 characters plus the terminator and refuses longer ones,
    // hence the cut.
    thread_ = std::thread([alive, body = std::move(body), label = name_.substr(0, 15)]() mutable {
      if (!label.empty()) pthread_setname_np(pthread_self(), label.c_str());  // for debuggers
      body();
      alive->store(false, std::memory_order_release);
    });
  } catch (const std::system_error&) {
    return ThreadStartResult::Failed;
  }
  alive_ = std::move(alive);
  return ThreadStartResult::Ok;
}

void Thread::join() {
  if (!thread_.joinable()) return;
  if (thread_.get_id() == std::this_thread::get_id()) {
    push_warning("Thread::join from its own thread", "worker \"" + name_ + "\" cannot join itself");
    return;
  }
  thread_.join();
}

void thread_sleep_ms(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void thread_sleep_us(long long microseconds) {
  if (microseconds > 0) std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

namespace {
std::mutex g_main_mutex;
bool g_main_known = false;
std::thread::id g_main_id;
}  // namespace

void mark_main_thread() {
  std::lock_guard lock(g_main_mutex);
  g_main_id = std::this_thread::get_id();
  g_main_known = true;
}

bool is_main_thread() {
  std::lock_guard lock(g_main_mutex);
  if (!g_main_known) {
    g_main_id = std::this_thread::get_id();
    g_main_known = true;
  }
  return g_main_id == std::this_thread::get_id();
}

MainThreadQueue& MainThreadQueue::instance() {
  static MainThreadQueue* queue = new MainThreadQueue();  // posts may arrive during exit
  return *queue;
}

void MainThreadQueue::post(std::function<void()> call) {
  if (!call) return;
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(call));
}

std::size_t MainThreadQueue::flush() {
  {
    std::lock_guard lock(mutex_);
    // A call that flushes again (nested) finds running_ busy and leaves the rest for later.
    if (!running_.empty() || queue_.empty()) return 0;
    running_.swap(queue_);
  }
  std::size_t ran = 0;
  for (std::size_t i = 0;; ++i) {
    std::function<void()> call;
    {
      // Taken anew for each entry and released before the call, since a call that posts locks this
      // same mutex.
      std::lock_guard lock(mutex_);
      if (i >= running_.size()) {
        running_.clear();  // keeps its capacity for the next frame
        break;
      }
      // The emptied entry stays in place, so running_ remains non-empty until the last call is
      // done and a nested flush returns 0.
      call = std::move(running_[i]);
    }
    call();
    ++ran;
  }
  return ran;
}

std::size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  // Calls already taken over by a flush in progress are not counted.
  return queue_.size();
}

void post_to_main(std::function<void()> call) {
  MainThreadQueue::instance().post(std::move(call));
}

namespace testing {
void force_thread_start_failure(bool fail) {
  g_force_start_failure.store(fail, std::memory_order_release);
}
bool is_thread_start_failure_forced() {
  return g_force_start_failure.load(std::memory_order_acquire);
}
}  // namespace testing

}  // namespace engine
