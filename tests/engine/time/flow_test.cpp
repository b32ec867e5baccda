/*
 * Runs coroutine flows against a real SceneTree and checks when they resume, in what order, and
 * what ends them early. A flow starts through start_flow with an owner, runs at once to its first
 * await, and then moves on as the test steps frames, emits signals or kills tweens. Most tests
 * append to a shared log, so one comparison covers both which steps ran and their order.
 * Cancellation tests also watch a flag set when the coroutine frame is destroyed.
 */
#include "engine/time/flow.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/time/awaiters.hpp"
#include "engine/time/time_system.hpp"
#include "engine/time/tween.hpp"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// Sets a flag when the coroutine frame holding it is destroyed.
struct FrameGuard {
  // Not owned. The flag must outlive the coroutine frame, because the destructor writes through
  // it.
  bool* destroyed;
  ~FrameGuard() { *destroyed = true; }
};

class FlowTest : public testing::Test {
 protected:
  // With the default delta, n calls advance the tree by n * 0.1 seconds, which the timer and tween
  // lengths below are chosen around.
  void frames(int count, double delta = 0.1) {
    for (int i = 0; i < count; ++i) tree.process_frame(delta);
  }

  SceneTree tree;
  // Borrowed pointer: the parent node owns the child. The initialiser uses tree, so tree must stay
  // declared first.
  Node* owner = tree.get_root()->make_child<Node>("Owner");
  Log log;
};

// The name is taken by value so that the coroutine frame keeps its own copy across suspensions.
// The tree and log are references and must outlive the flow.
Task<> frame_walker(SceneTree& tree, Log& log, std::string name, int steps) {
  for (int i = 0; i < steps; ++i) {
    co_await next_frame(tree);
    log.push_back(name + std::to_string(tree.get_frame_count()));
  }
}

Task<> sleeper(SceneTree& tree, Log& log, std::string name, double seconds) {
  co_await timer(tree, seconds);
  log.push_back(name);
}

TEST_F(FlowTest, RunsToTheFirstAwaitAtOnceThenResumesAtFrameStartsInAwaitOrder) {
  Log started;
  auto first_await = [](SceneTree& tree, Log& log) -> Task<> {
    log.push_back("before");
    co_await next_frame(tree);
    log.push_back("after");
  };
  start_flow(*owner, first_await(tree, started));
  EXPECT_EQ(started, Log{"before"});

  start_flow(*owner, frame_walker(tree, log, "a", 2));
  start_flow(*owner, frame_walker(tree, log, "b", 2));
  // Both walkers finish in frame 2. Each awaits again while frame 1 is resuming flows, and that
  // new wait is served in frame 2, not in the same frame.
  frames(3);
  EXPECT_EQ(started, (Log{"before", "after"}));
  EXPECT_EQ(log, (Log{"a1", "b1", "a2", "b2"}));
}

TEST_F(FlowTest, TimersResumeOnTheFrameTheyAreDueInTheOrderAwaited) {
  start_flow(*owner, sleeper(tree, log, "late", 0.35));
  start_flow(*owner, sleeper(tree, log, "early", 0.15));
  start_flow(*owner, sleeper(tree, log, "same frame as early", 0.2));
  // Two frames reach 0.2 seconds, so 0.15 and 0.2 fall due together and resume in await order. The
  // 0.35 timer, though awaited first, has to wait for frame 4.
  frames(2);
  EXPECT_EQ(log, (Log{"early", "same frame as early"}));
  frames(2);
  EXPECT_EQ(log, (Log{"early", "same frame as early", "late"}));
}

TEST_F(FlowTest, FrameDrawnResumesAfterTheFrameIsDrawn) {
  auto drawn = [](SceneTree& tree, Log& log) -> Task<> {
    co_await frame_drawn(tree);
    log.push_back("drawn");
  };
  start_flow(*owner, drawn(tree, log));
  frames(1);
  EXPECT_TRUE(log.empty());
  tree.notify_frame_drawn();
  EXPECT_EQ(log, Log{"drawn"});
}

TEST_F(FlowTest, OwnerLeavingTheTreeDestroysItsFlowsWithoutResuming) {
  bool frame_destroyed = false;
  auto guarded = [](SceneTree& tree, Log& log, bool* destroyed) -> Task<> {
    FrameGuard guard{destroyed};
    // The inner task is a temporary of this await expression, so it lives in the outer frame and
    // is destroyed along with it.
    co_await frame_walker(tree, log, "inner", 5);  // the nested frame goes too
    log.push_back("resumed");
  };
  FlowHandle flow = start_flow(*owner, guarded(tree, log, &frame_destroyed));
  frames(1);
  // Holding the returned pointer keeps the node alive, so the cancellation comes from leaving the
  // tree and not from the node's destruction.
  std::unique_ptr<Node> removed = tree.get_root()->remove_child(owner);
  EXPECT_TRUE(frame_destroyed);
  EXPECT_TRUE(flow.was_cancelled());
  frames(3);
  EXPECT_EQ(log, Log{"inner1"});
}

TEST_F(FlowTest, FreedOwnerCancelsFlowsWaitingOnTimersAndSignals) {
  Signal<int> never_emitted_yet;
  auto* doomed = tree.get_root()->make_child<Node>("Doomed");
  start_flow(*doomed, sleeper(tree, log, "timer", 0.15));  // due after the free
  auto on_signal = [](Signal<int>& signal, Log& log) -> Task<> {
    co_await signal;
    log.push_back("signal");
  };
  start_flow(*doomed, on_signal(never_emitted_yet, log));
  doomed->queue_free();
  frames(2);
  // Emitting after the owner is gone shows that the cancelled flow no longer reacts to the signal.
  never_emitted_yet.emit(1);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(TimeSystem::of(tree).flow_count(), 0u);
}

TEST_F(FlowTest, AFlowThatRemovesItsOwnOwnerEndsAtItsNextAwait) {
  bool frame_destroyed = false;
  auto self_removing = [](Node* self, Log& log, bool* destroyed) -> Task<> {
    FrameGuard guard{destroyed};
    co_await next_frame(*self->get_tree());
    // Fetched before the removal, since the node is about to leave the tree and the flow still
    // needs the tree afterwards.
    SceneTree& tree = *self->get_tree();
    std::unique_ptr<Node> keep = self->get_parent()->remove_child(self);
    log.push_back("removed");
    // The owner is back in the tree before the next await, yet the flow still ends there: having
    // left once is enough. The code up to that await runs normally, which is why "removed" is
    // logged.
    tree.get_root()->add_child(std::move(keep));
    co_await next_frame(tree);
    log.push_back("never");
  };
  start_flow(*owner, self_removing(owner, log, &frame_destroyed));
  frames(3);
  EXPECT_EQ(log, Log{"removed"});
  EXPECT_TRUE(frame_destroyed);
}

struct RoundNode : Node {
  // Must be set before begin_round is called, which dereferences it straight away.
  Log* log = nullptr;
  virtual Task<> begin_round() {
    log->push_back("base start");
    co_await next_frame(*get_tree());
    log->push_back("base end");
  }
};

struct LitRoundNode : RoundNode {
  Task<> begin_round() override {
    log->push_back("derived start");
    // The qualified name bypasses virtual dispatch; a plain begin_round() would call this override
    // again without end.
    co_await RoundNode::begin_round();
    co_await next_frame(*get_tree());
    log->push_back("derived end");
  }
};

TEST_F(FlowTest, AnOverrideAwaitsItsBaseRoutine) {
  auto* node = tree.get_root()->make_child<LitRoundNode>();
  node->log = &log;
  auto caller = [](RoundNode& round, Log& log) -> Task<> {
    co_await round.begin_round();  // virtual call through the base
    log.push_back("caller end");
  };
  start_flow(*node, caller(*node, log));
  // The base await uses the first frame and the derived await the second. The caller then
  // continues within that second frame.
  frames(2);
  EXPECT_EQ(log, (Log{"derived start", "base start", "base end", "derived end", "caller end"}));
}

TEST_F(FlowTest, AwaitsSignalValuesTaskResultsAndTweens) {
  Signal<int> chosen;
  Signal<std::string, float> pair;
  float opacity = 0.0f;
  auto add_one = [](Signal<int>& signal) -> Task<int> { co_return (co_await signal) + 1; };
  // Captures live in the lambda object and not in the coroutine frame, so this local must stay
  // alive until the flow has finished.
  auto flow = [&]() -> Task<> {
    const int slot = co_await add_one(chosen);
    log.push_back("slot " + std::to_string(slot));
    auto [word, amount] = co_await pair;
    log.push_back(word + " " + std::to_string(static_cast<int>(amount)));
    auto tween = create_tween(*owner);
    tween->tween_property(&opacity, 1.0f, 0.2);
    co_await tween->finished;
    log.push_back("tween done");
  };
  start_flow(*owner, flow());
  // The emit resumes the flow before returning: add_one yields 2 + 1 = 3, and the flow is already
  // waiting on pair when the next line emits it. No frame is needed.
  chosen.emit(2);
  pair.emit("combo", 3.0f);
  EXPECT_EQ(log, (Log{"slot 3", "combo 3"}));
  // Two frames of 0.1 cover the tween's 0.2 seconds.
  frames(2);
  EXPECT_EQ(opacity, 1.0f);
  EXPECT_EQ(log.back(), "tween done");
}

TEST_F(FlowTest, TweenEndedGoesOnWhenTheTweenIsKilledOrNeverRan) {
  auto waiting = [](std::shared_ptr<Tween> tween, Log& log, std::string name) -> Task<> {
    co_await tween_ended(std::move(tween));
    log.push_back(name);
  };
  float value = 0.0f;
  auto killed = create_tween(*owner);
  killed->tween_property(&value, 1.0f, 1.0);
  // Never added to a tree, so a tween created on it cannot run and the wait on it ends
  // immediately, before any frame.
  Node outside("Outside");
  start_flow(*owner, waiting(killed, log, "killed"));
  start_flow(*owner, waiting(create_tween(outside), log, "never valid"));
  EXPECT_EQ(log, Log{"never valid"});
  // One frame leaves the 1.0 second tween unfinished, so it is kill() that lets the waiting flow
  // go on.
  frames(1);
  killed->kill();
  EXPECT_EQ(log, (Log{"never valid", "killed"}));
}

TEST_F(FlowTest, AnExceptionEndsOnlyItsOwnFlow) {
  auto failing = []() -> Task<int> {
    throw std::runtime_error("bad deal");
    // Never reached, but the co_return makes this lambda a coroutine, so the exception is thrown
    // inside the task and has to travel through the await.
    co_return 0;
  };
  auto catching = [&]() -> Task<> {
    try {
      co_await failing();
    } catch (const std::runtime_error& error) {
      log.push_back(error.what());
    }
  };
  auto uncaught = [&]() -> Task<> {
    co_await failing();
    log.push_back("never");
  };
  start_flow(*owner, catching());
  // The exception does not escape start_flow; the flow just stops, and the handle reports it as no
  // longer running.
  FlowHandle handle = start_flow(*owner, uncaught());
  EXPECT_EQ(log, Log{"bad deal"});
  EXPECT_FALSE(handle.is_running());
}

TEST_F(FlowTest, TreeTeardownDestroysPendingFlows) {
  // Declared outside the inner scope because the guard writes to it while short_lived is being
  // torn down.
  bool frame_destroyed = false;
  {
    SceneTree short_lived;
    auto waiting = [](SceneTree& tree, bool* destroyed) -> Task<> {
      FrameGuard guard{destroyed};
      co_await timer(tree, 10.0);
    };
    start_flow(short_lived, waiting(short_lived, &frame_destroyed));
    short_lived.process_frame(0.1);
  }
  EXPECT_TRUE(frame_destroyed);
  EXPECT_EQ(TimeSystem::find(tree), nullptr);  // this test's tree never made one
}

}  // namespace
}  // namespace engine
