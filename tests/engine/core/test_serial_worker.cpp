#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/serial_worker.hpp"
#include "engine/core/thread.hpp"

namespace engine {
namespace {

// A job held on a gate: the caller goes on while it waits; the jobs behind it wait their turn.
TEST(SerialWorker, JobsRunInOrderOffTheCallerAndTheirOutcomesWaitForCollect) {
  SerialWorker worker("test");
  std::promise<void> gate;
  std::shared_future<void> open = gate.get_future().share();
  std::vector<int> ran;  // written by the worker only, read after finish()
  std::vector<int> collected;
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> on_caller{false};
  for (int i = 0; i < 3; ++i) {
    worker.post([&, i]() -> SerialWorker::Completion {
      if (i == 0) open.wait();
      if (std::this_thread::get_id() == caller) on_caller = true;
      ran.push_back(i);
      return [&collected, i] { collected.push_back(i); };
    });
  }
  EXPECT_TRUE(worker.busy());
  EXPECT_EQ(worker.collect(), 0u);
  gate.set_value();
  EXPECT_EQ(worker.finish(), 3u);
  EXPECT_FALSE(worker.busy());
  EXPECT_FALSE(on_caller);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(collected, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(worker.collect(), 0u);
}

// A job that throws warns and loses its outcome; the next job runs.
TEST(SerialWorker, AThrowingJobKeepsTheWorkerGoing) {
  SerialWorker worker("test");
  int collected = 0;
  worker.post([]() -> SerialWorker::Completion { throw std::runtime_error("disk on fire"); });
  worker.post([&]() -> SerialWorker::Completion { return [&] { ++collected; }; });
  EXPECT_EQ(worker.finish(), 1u);
  EXPECT_EQ(collected, 1);
}

// Without a thread the caller does the job; its outcome still waits for collect().
TEST(SerialWorker, WithoutAThreadTheCallerRunsTheJob) {
  testing::force_thread_start_failure(true);
  int collected = 0;
  bool ran = false;
  {
    SerialWorker worker("test");
    worker.post([&]() -> SerialWorker::Completion {
      ran = true;
      return [&] { ++collected; };
    });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(worker.busy());
    EXPECT_EQ(collected, 0);
    EXPECT_EQ(worker.collect(), 1u);
  }
  testing::force_thread_start_failure(false);
  EXPECT_EQ(collected, 1);
}

// Destroyed with jobs queued: they all run to their end, their completions are dropped.
TEST(SerialWorker, DestructionFinishesTheQueuedJobs) {
  std::atomic<int> ran{0};
  bool collected = false;
  {
    SerialWorker worker("test");
    for (int i = 0; i < 4; ++i) {
      worker.post([&]() -> SerialWorker::Completion {
        thread_sleep_ms(2);
        ++ran;
        return [&] { collected = true; };
      });
    }
  }
  EXPECT_EQ(ran.load(), 4);
  EXPECT_FALSE(collected);
}

}  // namespace
}  // namespace engine
