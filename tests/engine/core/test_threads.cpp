/*
 * Checks starting and joining threads, and the ways a worker hands work to the main thread:
 * post_to_main(), call_deferred(), queue_free() and deferred signal connections. All of these are
 * delivered while process_frame() runs, so the tests join their workers and then step frames
 * before reading results. Data touched only by delivered calls needs no lock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/core/signal.hpp"
#include "engine/core/thread.hpp"

namespace engine {
namespace {

// Turns the forced failure off again on scope exit, even when a failed ASSERT returns early, so
// later tests can start threads.
struct ForcedFailureGuard {
  ForcedFailureGuard() { testing::force_thread_start_failure(true); }
  ~ForcedFailureGuard() { testing::force_thread_start_failure(false); }
};

TEST(ThreadStart, ReportsSuccessAndJoins) {
  Thread worker;
  std::atomic<int> ran{0};
  ASSERT_EQ(worker.start([&] { ran = 1; }, "worker"), ThreadStartResult::Ok);
  EXPECT_TRUE(worker.is_started());
  // Nothing holds the body back, so it may have ended already. The refusal relies on the started
  // state lasting until join().
  EXPECT_EQ(worker.start([] {}), ThreadStartResult::AlreadyRunning);
  worker.join();
  EXPECT_EQ(ran.load(), 1);
  EXPECT_FALSE(worker.is_alive());
  EXPECT_FALSE(worker.is_started());
  worker.join();  // joining twice is harmless
}

TEST(ThreadStart, ForcedFailureNeverRunsTheBody) {
  std::atomic<bool> ran{false};
  {
    ForcedFailureGuard guard;
    Thread worker;
    EXPECT_EQ(worker.start([&] { ran = true; }), ThreadStartResult::Failed);
    EXPECT_FALSE(worker.is_started());
    EXPECT_FALSE(worker.is_alive());
    worker.join();
  }
  EXPECT_FALSE(ran.load());
  // Outside the guard's scope a start works again, with the same body as before.
  Thread after;
  EXPECT_EQ(after.start([&] { ran = true; }), ThreadStartResult::Ok);
  after.join();
  EXPECT_TRUE(ran.load());
}

TEST(ThreadMainQueue, PostsFromManyThreadsRunOnceOnTheMainThread) {
  SceneTree tree;
  constexpr int kThreads = 8;
  constexpr int kPostsEach = 200;
  std::vector<int> counts(kThreads * kPostsEach, 0);  // main thread only
  std::atomic<int> wrong_thread{0};
  {
    std::vector<std::unique_ptr<Thread>> workers;
    for (int t = 0; t < kThreads; ++t) {
      workers.push_back(std::make_unique<Thread>());
      ASSERT_EQ(workers.back()->start([&, t] {
        for (int i = 0; i < kPostsEach; ++i) {
          // Each post gets a slot of its own: thread 3 with i = 7 writes 3 * 200 + 7 = 607. A lost
          // post leaves a 0 and a double delivery a 2.
          post_to_main([&, slot = t * kPostsEach + i] {
            if (!is_main_thread()) ++wrong_thread;
            ++counts[std::size_t(slot)];
          });
        }
      }),
                ThreadStartResult::Ok);
    }
    // Frames run while the workers post: nothing may be lost or delivered twice.
    for (int frame = 0; frame < 5; ++frame) tree.process_frame(0.016);
    for (auto& w : workers) w->join();
  }
  // With the workers joined no new posts can arrive, so these frames empty the queue.
  tree.process_frame(0.016);
  tree.process_frame(0.016);
  EXPECT_EQ(wrong_thread.load(), 0);
  for (int c : counts) ASSERT_EQ(c, 1);
  EXPECT_EQ(MainThreadQueue::instance().pending(), 0u);
}

TEST(ThreadMainQueue, PostDuringDeliveryWaitsForTheNextFrame) {
  SceneTree tree;
  int second_ran = 0;
  // The inner post is made while the queue is being delivered, so it must not join the same round.
  post_to_main([&] { post_to_main([&] { ++second_ran; }); });
  tree.process_frame(0.016);
  EXPECT_EQ(second_ran, 0);
  tree.process_frame(0.016);
  EXPECT_EQ(second_ran, 1);
}

TEST(ThreadDeferred, CallDeferredAndQueueFreeFromAWorkerRunOnTheMainThread) {
  SceneTree tree;
  Node* node = tree.get_root()->add_child(std::make_unique<Node>("worker-target"));
  WeakRef<Node> weak(node);
  bool ran_on_main = false;
  Thread worker;
  ASSERT_EQ(worker.start([&] {
    // Queued ahead of the free, so the call still finds the node alive.
    node->call_deferred([&] { ran_on_main = is_main_thread(); });
    node->queue_free();
  }),
            ThreadStartResult::Ok);
  worker.join();
  tree.process_frame(0.016);  // the hop arrives; the call and the free run at the frame end
  EXPECT_TRUE(ran_on_main);
  EXPECT_FALSE(weak);
}

TEST(ThreadSignal, WorkerEmissionReachesMainThroughDeferredConnection) {
  SceneTree tree;
  Signal<int> finished;
  std::vector<int> results;
  bool on_main = false;
  finished.connect(
      [&](int v) {
        on_main = is_main_thread();
        results.push_back(v);
      },
      CONNECT_DEFERRED | CONNECT_ONE_SHOT);
  Thread worker;
  ASSERT_EQ(worker.start([&] { finished.emit(42); }), ThreadStartResult::Ok);
  // Joining first makes sure the emission is queued before the frame that delivers it.
  worker.join();
  tree.process_frame(0.016);
  EXPECT_EQ(results, (std::vector<int>{42}));
  EXPECT_TRUE(on_main);
}

}  // namespace
}  // namespace engine
