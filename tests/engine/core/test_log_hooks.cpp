/*
 * Checks how log hooks are added, called and removed, using hooks that record what they are given,
 * block, or change the hook list. A test adds its hook, logs through the free functions, then
 * reads what the hook stored. The hook list is shared by the whole process, so a hook left behind
 * would be seen by later tests and upset the checks that the hook count is zero. Threaded tests
 * join their workers before reading plain variables those workers wrote.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/thread.hpp"

namespace engine {
namespace {

class RecordingHook : public LogHook {
 public:
  struct Line {
    std::string text;
    bool error_stream;
  };
  void log_message(std::string_view message, bool is_error_stream) override {
    std::lock_guard lock(mutex);
    // The text is copied because a string_view does not own its characters, and the tests read the
    // lines after the call has ended.
    lines.push_back({std::string(message), is_error_stream});
    // This runs with the mutex held. If the nested line came back to this hook, it would lock a
    // non-recursive mutex twice on one thread.
    if (log_inside) log_print("nested line from inside the hook");
  }
  void log_error(const LogError& error) override {
    std::lock_guard lock(mutex);
    errors.push_back(error);
    error_threads.push_back(std::this_thread::get_id());
  }
  std::mutex mutex;
  std::vector<Line> lines;
  std::vector<LogError> errors;
  std::vector<std::thread::id> error_threads;
  bool log_inside = false;
};

// Hooks are process-wide: every test removes what it adds.
struct HookScope {
  explicit HookScope(std::shared_ptr<LogHook> h) : hook(std::move(h)) { log_add_hook(hook); }
  // Removal sits in the destructor so that it also happens when a failed ASSERT returns from the
  // test early.
  ~HookScope() { log_remove_hook(hook); }
  std::shared_ptr<LogHook> hook;
};

TEST(LogHook, LinesCarryTheStreamFlagAndErrorsTheirOrigin) {
  auto hook = std::make_shared<RecordingHook>();
  HookScope scope(hook);
  log_add_hook(hook);  // twice is a no-op
  log_print("to stdout");
  log_print_error("to stderr");
  // Holds the line number of the push_warning call, which must therefore stay on the very next
  // line.
  const int line = __LINE__ + 1;
  push_warning("save failed", "disk full");
  push_error("bad state");

  ASSERT_EQ(hook->lines.size(), 2u);  // reports do not repeat as lines
  EXPECT_EQ(hook->lines[0].text, "to stdout");
  EXPECT_FALSE(hook->lines[0].error_stream);
  EXPECT_EQ(hook->lines[1].text, "to stderr");
  EXPECT_TRUE(hook->lines[1].error_stream);

  ASSERT_EQ(hook->errors.size(), 2u);
  const LogError& warning = hook->errors[0];
  EXPECT_EQ(warning.kind, LogKind::Warning);
  EXPECT_EQ(warning.code, "save failed");
  EXPECT_EQ(warning.rationale, "disk full");
  EXPECT_EQ(warning.line, line);
  EXPECT_NE(warning.file.find("test_log_hooks.cpp"), std::string::npos);
  // The TEST macro places this code in a method named TestBody, so that is the function name the
  // warning carries.
  EXPECT_NE(warning.function.find("TestBody"), std::string::npos);
  EXPECT_EQ(hook->errors[1].kind, LogKind::Error);
}

TEST(LogHook, WarningOnWorkerThreadReachesTheHook) {
  auto hook = std::make_shared<RecordingHook>();
  HookScope scope(hook);
  Thread worker;
  std::thread::id worker_id;
  ASSERT_EQ(worker.start([&] {
    worker_id = std::this_thread::get_id();
    push_warning("worker warning");
  }),
            ThreadStartResult::Ok);
  worker.join();
  std::lock_guard lock(hook->mutex);
  ASSERT_EQ(hook->errors.size(), 1u);
  EXPECT_EQ(hook->errors[0].code, "worker warning");
  // The ids match only if the hook ran on the thread that pushed the warning. The join above makes
  // worker_id readable here.
  EXPECT_EQ(hook->error_threads[0], worker_id);
}

TEST(LogHook, LoggingInsideAHookDoesNotDeadlockOrRecurse) {
  auto hook = std::make_shared<RecordingHook>();
  hook->log_inside = true;
  HookScope scope(hook);
  log_print("outer");
  ASSERT_EQ(hook->lines.size(), 1u);  // the nested line went to the console only
  EXPECT_EQ(hook->lines[0].text, "outer");
}

// Blocks inside log_message until released, to hold a call in flight.
class BlockingHook : public LogHook {
 public:
  void log_message(std::string_view, bool) override {
    std::unique_lock lock(mutex);
    entered = true;
    changed.notify_all();
    // Waiting gives up the mutex, so the test can take it to set released while this call is still
    // in progress.
    changed.wait(lock, [&] { return released; });
    finished = true;
  }
  void log_error(const LogError&) override {}
  std::mutex mutex;
  std::condition_variable changed;
  bool entered = false;
  bool released = false;
  std::atomic<bool> finished{false};
};

TEST(LogHook, RemoveWaitsForCallsInFlight) {
  auto hook = std::make_shared<BlockingHook>();
  log_add_hook(hook);
  Thread logger;
  ASSERT_EQ(logger.start([] { log_print("held"); }), ThreadStartResult::Ok);
  {
    std::unique_lock lock(hook->mutex);
    // Removal must not start before the hook has been entered, or there would be no call in flight
    // to wait for.
    hook->changed.wait(lock, [&] { return hook->entered; });
  }
  std::atomic<bool> removed{false};
  bool call_finished_at_removal = false;
  Thread remover;
  ASSERT_EQ(remover.start([&] {
    log_remove_hook(hook);
    // Sampled straight after removal returns: it is true only if removal waited for the blocked
    // call to end.
    call_finished_at_removal = hook->finished.load();
    removed = true;
  }),
            ThreadStartResult::Ok);
  thread_sleep_ms(10);  // gives the remover time to block; the checks hold either way
  EXPECT_FALSE(removed.load());
  {
    // Setting the flag under the mutex keeps the change from slipping between the hook's test of
    // it and its sleep.
    std::lock_guard lock(hook->mutex);
    hook->released = true;
  }
  hook->changed.notify_all();
  remover.join();
  EXPECT_TRUE(removed.load());
  EXPECT_TRUE(call_finished_at_removal);
  logger.join();
  EXPECT_EQ(log_hook_count(), 0u);
}

TEST(LogHook, HookMayRemoveItselfAndOthers) {
  struct SelfRemoving : LogHook {
    std::shared_ptr<LogHook> self, other;
    void log_message(std::string_view, bool) override {
      log_remove_hook(other);
      // Here the hook's own call is still in flight, so removal has to return without waiting for
      // it.
      log_remove_hook(self);
    }
    void log_error(const LogError&) override {}
  };
  auto first = std::make_shared<SelfRemoving>();
  auto second = std::make_shared<RecordingHook>();
  // The hook now owns itself. The reset at the end of the test breaks this cycle, without which it
  // would never be destroyed.
  first->self = first;
  first->other = second;
  log_add_hook(first);
  log_add_hook(second);
  log_print("goodbye");
  EXPECT_EQ(log_hook_count(), 0u);
  EXPECT_TRUE(second->lines.empty());  // removed before its turn
  first->self.reset();
}

}  // namespace
}  // namespace engine
