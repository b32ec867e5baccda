/*
 * Checks how Signal delivers emissions and how connections end. Handlers run in connection order,
 * and a connection ends by its id, after its single shot or together with the node it is bound to.
 * Several tests change the connections, or destroy the signal's owner, from inside a running
 * handler. Those with deferred delivery or queued frees need a SceneTree, because process_frame()
 * is what carries them out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/input_event.hpp"
#include "engine/core/node.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/core/signal.hpp"
#include "engine/core/thread.hpp"

namespace engine {
namespace {

TEST(Signal, ConnectEmitDisconnectInOrder) {
  Signal<int, std::string> changed;
  std::vector<std::string> log;
  const ConnectionId first = changed.connect(
      [&](int n, const std::string& s) { log.push_back("1:" + std::to_string(n) + s); });
  changed.connect([&] { log.push_back("2:no args"); });
  int bound = 9;  // bound arguments: captured (by value) by the handler
  changed.connect(
      [&, bound](int n, std::string) { log.push_back("3:" + std::to_string(n + bound)); });
  bound = 100;  // the handler keeps the value it was connected with
  // The handler without parameters is called too, with the arguments dropped. The third adds its
  // captured 9, so 1 gives "3:10" and the later 2 gives "3:11".
  changed.emit(1, "x");
  EXPECT_EQ(log, (std::vector<std::string>{"1:1x", "2:no args", "3:10"}));
  EXPECT_EQ(changed.connection_count(), 3u);

  EXPECT_TRUE(changed.disconnect(first));
  // A used id reports false instead of hitting another connection.
  EXPECT_FALSE(changed.disconnect(first));
  EXPECT_FALSE(changed.is_connected(first));
  log.clear();
  changed.emit(2, "y");
  EXPECT_EQ(log, (std::vector<std::string>{"2:no args", "3:11"}));
}

TEST(Signal, OneShotRunsOnce) {
  Signal<> fired;
  int calls = 0;
  const ConnectionId id = fired.connect([&] { ++calls; }, CONNECT_ONE_SHOT);
  EXPECT_TRUE(fired.is_connected(id));
  fired.emit();
  fired.emit();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(fired.is_connected(id));
}

TEST(Signal, HandlersMayDisconnectAndConnectDuringEmit) {
  Signal<> fired;
  std::vector<std::string> log;
  // Both ids are declared before the handlers that capture them by reference; they hold their real
  // values by the time emit() runs.
  ConnectionId second = 0;
  ConnectionId self = 0;
  self = fired.connect([&] {
    log.push_back("a");
    fired.disconnect(self);
    fired.disconnect(second);  // a later handler, dropped before its turn
    fired.connect([&] { log.push_back("new"); });
  });
  second = fired.connect([&] { log.push_back("b"); });
  fired.connect([&] { log.push_back("c"); });
  fired.emit();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));  // "new" waits for the next emit
  log.clear();
  fired.emit();
  EXPECT_EQ(log, (std::vector<std::string>{"c", "new"}));
}

TEST(Signal, OwnerDestroyedDuringEmitIsSafe) {
  auto owner = std::make_unique<Node>("owner");
  int after = 0;
  // This destroys the node, and with it the signal being emitted, while set_name() is still on the
  // stack. Neither may touch the node afterwards.
  owner->renamed.connect([&] { owner.reset(); });
  owner->renamed.connect([&] { ++after; });  // its signal is gone: no further handlers run
  owner->set_name("other");
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(after, 0);
}

TEST(Signal, TargetBoundConnectionDropsWhenTargetIsFreed) {
  SceneTree tree;
  Signal<int> source;
  struct Receiver : Node {
    int total = 0;
    mutable int peeks = 0;
    void add(int n) { total += n; }
    void peek(int) const { ++peeks; }
  };
  auto* receiver = tree.get_root()->add_child(std::make_unique<Receiver>());
  int lambda_calls = 0;
  source.connect(receiver, &Receiver::add);
  // The const pointer covers binding to a const method. All three connections name the receiver as
  // target, including the lambda that never uses it.
  source.connect(static_cast<const Receiver*>(receiver), &Receiver::peek);
  source.connect(receiver, [&](int) { ++lambda_calls; });
  source.emit(3);
  EXPECT_EQ(receiver->total, 3);
  EXPECT_EQ(receiver->peeks, 1);
  EXPECT_EQ(source.connection_count(), 3u);

  receiver->queue_free();
  // queue_free() only marks the node; the frame frees it, and that drops the three connections.
  tree.process_frame(0.016);
  EXPECT_EQ(source.connection_count(), 0u);
  source.emit(4);  // would touch freed memory if the connections survived
  EXPECT_EQ(lambda_calls, 1);
}

TEST(Signal, HandlerFreeingTheTargetOfALaterHandler) {
  SceneTree tree;
  Signal<> source;
  Node* victim = tree.get_root()->add_child(std::make_unique<Node>("victim"));
  int victim_calls = 0;
  // The returned owner is discarded, so the victim dies here, before the handler bound to it has
  // its turn.
  source.connect([&] { tree.get_root()->remove_child(victim); });
  source.connect(victim, [&] { ++victim_calls; });
  source.emit();
  EXPECT_EQ(victim_calls, 0);
}

TEST(Signal, DeferredConnectionRunsAtTheNextFrameStart) {
  SceneTree tree;
  Signal<int> finished;
  std::vector<int> got;
  finished.connect([&](int v) { got.push_back(v); }, CONNECT_DEFERRED | CONNECT_ONE_SHOT);
  finished.emit(5);
  // The one shot is spent when the first emission is queued, not when it is delivered.
  finished.emit(6);  // one-shot: only the first emission is queued
  EXPECT_TRUE(got.empty());
  tree.process_frame(0.016);
  EXPECT_EQ(got, (std::vector<int>{5}));

  // Disconnecting before delivery cancels the queued call.
  const ConnectionId id = finished.connect([&](int v) { got.push_back(v); }, CONNECT_DEFERRED);
  finished.emit(7);
  finished.disconnect(id);
  tree.process_frame(0.016);
  // The 5 is left from the first part; a delivered 7 would follow it.
  EXPECT_EQ(got, (std::vector<int>{5}));
}

// A signal carrying a reference to an abstract type still compiles and emits.
TEST(Signal, ReferenceArgumentsReachHandlers) {
  Signal<InputEvent&> gui_input;
  InputEventKey key;
  gui_input.connect([](InputEvent& e) { e.set_handled(); });
  // The key itself reaches the handler: a mark set on a copy would not show below.
  gui_input.emit(key);
  EXPECT_TRUE(key.is_handled());
}

}  // namespace
}  // namespace engine
