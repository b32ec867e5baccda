/*
 * Steps a SceneTree with process_frame() and checks which nodes run, in what order and how often.
 * Most tests hang Ticker nodes in the tree; each run appends the node's name to a log owned by the
 * test, so comparing the log with a literal list checks order and count together. Clearing the log
 * between phases limits an expectation to the frames since then. Where notifications matter
 * instead, a local Listener node records their codes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/scene_tree.hpp"

namespace engine {
namespace {

// Keeps a reference to the log, not a copy, so the vector has to live longer than the node.
class Ticker : public Node {
 public:
  Ticker(std::string name, std::vector<std::string>& log) : Node(std::move(name)), log_(log) {}
  std::function<void()> on_process;
  int ticks = 0;

 protected:
  void _process(double) override {
    ++ticks;
    log_.push_back(get_name());
    // Called last, so whatever the hook logs or changes comes after this node's own entry. An
    // empty hook is skipped.
    if (on_process) on_process();
  }

 private:
  std::vector<std::string>& log_;
};

TEST(Processing, PriorityThenTreeOrder) {
  std::vector<std::string> log;  // outlives the tree: exit hooks log
  SceneTree tree;
  Node* root = tree.get_root();
  auto* a = root->add_child(std::make_unique<Ticker>("a", log));
  a->add_child(std::make_unique<Ticker>("a1", log));
  auto* b = root->add_child(std::make_unique<Ticker>("b", log));
  auto* c = root->add_child(std::make_unique<Ticker>("c", log));
  // A lower priority runs earlier, so c overtakes its siblings. The rest tie and keep tree order,
  // parent before children: a, a1, b.
  c->set_process_priority(-5);
  tree.process_frame(0.016);
  EXPECT_EQ(log, (std::vector<std::string>{"c", "a", "a1", "b"}));

  log.clear();
  c->set_process_priority(0);
  b->set_process_priority(10);
  // Index -1 moves a to the end, so tree order is now b, c, a, a1. Priority 10 then sends b behind
  // the others, which gives the same list as before by another route.
  root->move_child(a, -1);
  tree.process_frame(0.016);
  EXPECT_EQ(log, (std::vector<std::string>{"c", "a", "a1", "b"}));

  log.clear();
  // Switching a off leaves its child running: the flag is per node and not inherited.
  a->set_process(false);
  tree.process_frame(0.016);
  EXPECT_EQ(log, (std::vector<std::string>{"c", "a1", "b"}));
}

// A node that processes while drawing runs once a frame, after the frame is handed over (the
// others and the frame processors before it); a frame nobody hands over runs it before the
// next one begins.
TEST(Processing, WhileDrawingRunsOnceAFrameOnceTheFrameIsHandedOver) {
  std::vector<std::string> log;  // outlives the tree: exit hooks log
  SceneTree tree;
  Node* root = tree.get_root();
  auto* slices = root->add_child(std::make_unique<Ticker>("slices", log));
  slices->set_process_while_drawing(true);
  // In the ordinary pass -5 would put this node ahead of "logic", so its absence from the first
  // log shows that process_frame() leaves it out.
  slices->set_process_priority(-5);
  root->add_child(std::make_unique<Ticker>("logic", log));
  tree.add_frame_processor([&log](double, bool) { log.push_back("tweens"); });
  tree.process_frame(0.016);
  EXPECT_EQ(log, (std::vector<std::string>{"logic", "tweens"}));
  tree.process_while_drawing();
  // The second call in the same frame finds nothing left to run.
  tree.process_while_drawing();
  EXPECT_EQ(log, (std::vector<std::string>{"logic", "tweens", "slices"}));

  log.clear();
  tree.process_frame(0.016);
  // The frame before was never handed over, so its pending "slices" run happens here, ahead of
  // this frame's "logic".
  tree.process_frame(0.016);
  EXPECT_EQ(log, (std::vector<std::string>{"logic", "tweens", "slices", "logic", "tweens"}));
  // This frame still owes "slices" a run, but switching processing off cancels it. The two ticks
  // are the handed-over first frame and the late run above.
  slices->set_process(false);
  tree.process_while_drawing();
  EXPECT_EQ(slices->ticks, 2);
}

TEST(Processing, SteadyStateDoesNotRebuildLists) {
  std::vector<std::string> log;  // outlives the tree: exit hooks log
  SceneTree tree;
  for (int i = 0; i < 5; ++i) {
    Node* plain = tree.get_root()->add_child(std::make_unique<Node>("plain"));
    plain->add_child(std::make_unique<Ticker>("t", log));
  }
  tree.process_frame(0.016);  // plain nodes drop out of the list after their first call
  tree.process_frame(0.016);
  // Taken after the warm-up frames, so only rebuilds during the ten steady frames could change it.
  const auto rebuilds = tree.get_list_rebuild_count();
  for (int i = 0; i < 10; ++i) tree.process_frame(0.016);
  EXPECT_EQ(tree.get_list_rebuild_count(), rebuilds);
  // Five tickers over 2 + 10 frames give 60 entries, so no ticker was lost when the plain nodes
  // dropped out.
  EXPECT_EQ(log.size(), 5u * 12u);
}

TEST(Processing, PauseModes) {
  struct Case {
    ProcessMode parent_mode;
    ProcessMode child_mode;
    bool runs_unpaused;
    bool runs_paused;
  };
  // Inherit takes the parent's mode, and under a root left at its default that acts like Pausable.
  // Any other child mode overrides the parent, so an Always child runs even below a Disabled
  // parent.
  const Case cases[] = {
      {ProcessMode::Inherit, ProcessMode::Inherit, true, false},
      {ProcessMode::Pausable, ProcessMode::Inherit, true, false},
      {ProcessMode::Always, ProcessMode::Inherit, true, true},
      {ProcessMode::Always, ProcessMode::Pausable, true, false},
      {ProcessMode::Pausable, ProcessMode::Always, true, true},
      {ProcessMode::WhenPaused, ProcessMode::Inherit, false, true},
      {ProcessMode::Disabled, ProcessMode::Inherit, false, false},
      {ProcessMode::Disabled, ProcessMode::Always, true, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    // A new tree for each case starts unpaused, with the tick count at zero.
    SceneTree tree;
    Node* parent = tree.get_root()->add_child(std::make_unique<Node>("p"));
    parent->set_process_mode(c.parent_mode);
    auto* child = parent->add_child(std::make_unique<Ticker>("child", log));
    child->set_process_mode(c.child_mode);
    tree.process_frame(0.016);
    EXPECT_EQ(child->ticks, c.runs_unpaused ? 1 : 0) << int(c.parent_mode) << int(c.child_mode);
    EXPECT_EQ(child->can_process(), c.runs_unpaused);
    tree.set_paused(true);
    tree.process_frame(0.016);
    // Ticks add up over both frames: Pausable with an Always child expects 1 + 1 = 2, WhenPaused
    // with an Inherit child 0 + 1 = 1.
    EXPECT_EQ(child->ticks, (c.runs_unpaused ? 1 : 0) + (c.runs_paused ? 1 : 0))
        << int(c.parent_mode) << int(c.child_mode);
  }
}

TEST(Processing, PauseChangeNotifiesAndChangingModeLaterPropagates) {
  std::vector<int> seen;  // outlives the tree: exit notifications land here
  SceneTree tree;
  struct Listener : Node {
    explicit Listener(std::vector<int>* s) : seen(s) {}
    std::vector<int>* seen;
    void _notification(int what) override { seen->push_back(what); }
  };
  tree.get_root()->add_child(std::make_unique<Listener>(&seen));
  // Drops whatever the listener received while it was being added.
  seen.clear();
  tree.set_paused(true);
  tree.set_paused(true);  // no change, no notification
  tree.set_paused(false);
  EXPECT_EQ(seen, (std::vector<int>{NOTIFICATION_PAUSED, NOTIFICATION_UNPAUSED}));

  std::vector<std::string> log;
  Node* holder = tree.get_root()->add_child(std::make_unique<Node>("holder"));
  auto* ticker = holder->add_child(std::make_unique<Ticker>("t", log));
  tree.set_paused(true);
  EXPECT_FALSE(ticker->can_process());
  // The ticker inherits its mode, so a change on the holder has to reach it at once: no frame runs
  // between this call and the check, and the tree is still paused.
  holder->set_process_mode(ProcessMode::Always);
  EXPECT_TRUE(ticker->can_process());
}

TEST(Processing, NodeRemovedDuringPassIsSkippedSafely) {
  std::vector<std::string> log;  // outlives the tree: exit hooks log
  SceneTree tree;
  auto* first = tree.get_root()->add_child(std::make_unique<Ticker>("first", log));
  tree.get_root()->add_child(std::make_unique<Ticker>("second", log));
  tree.get_root()->add_child(std::make_unique<Ticker>("third", log));
  // Index 1 is "second" while "first" is running. Dropping the pointer that remove_child() returns
  // destroys the node in the middle of the pass, and "third" must still get its turn.
  first->on_process = [&] {
    // Destroys "second" before its turn and adds a node that first runs next frame.
    tree.get_root()->remove_child(tree.get_root()->get_child(1));
    tree.get_root()->add_child(std::make_unique<Ticker>("added", log));
    first->on_process = nullptr;
  };
  tree.process_frame(0.016);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
  log.clear();
  // The hook has cleared itself, so this frame removes nothing. Otherwise child 1, by now "third",
  // would go too.
  tree.process_frame(0.016);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "third", "added"}));
}

TEST(Processing, FrameOrderAndProcessors) {
  std::vector<std::string> log;  // outlives the tree: exit hooks log
  SceneTree tree;
  auto* node = tree.get_root()->add_child(std::make_unique<Ticker>("node", log));
  tree.process_frame_signal.connect([&] { log.push_back("signal"); });
  FrameProcessorId second_id = 0;
  const FrameProcessorId first_id = tree.add_frame_processor([&](double delta, bool paused) {
    log.push_back("processor " + std::to_string(delta) + (paused ? " paused" : ""));
    // Zero means the second processor has not been added yet, so later calls do not add another.
    if (second_id == 0) {
      second_id = tree.add_frame_processor([&](double, bool) { log.push_back("second"); });
    }
  });
  node->on_process = [&] {
    node->call_deferred([&] { log.push_back("deferred"); });
    node->on_process = nullptr;
  };
  tree.process_frame(0.5);
  // A processor added during the pass waits for the next frame, so "second" is missing here. The
  // deferred call comes after the processors, although the node queued it before they ran.
  // std::to_string prints six decimals, hence 0.500000.
  EXPECT_EQ(log, (std::vector<std::string>{"signal", "node", "processor 0.500000", "deferred"}));
  EXPECT_EQ(tree.get_frame_count(), 1u);

  log.clear();
  tree.set_paused(true);
  // Pausing stops the node but not the frame signal or the processors, which are told about the
  // pause through their flag.
  tree.process_frame(0.25);
  EXPECT_EQ(log, (std::vector<std::string>{"signal", "processor 0.250000 paused", "second"}));

  log.clear();
  EXPECT_TRUE(tree.remove_frame_processor(first_id));
  // The id is used up by the first removal, so a repeat reports false.
  EXPECT_FALSE(tree.remove_frame_processor(first_id));
  tree.process_frame(0.25);
  EXPECT_EQ(log, (std::vector<std::string>{"signal", "second"}));
}

TEST(Processing, NotificationsAndViewportSize) {
  std::vector<int> seen;  // outlives the tree: exit notifications land here
  SceneTree tree;
  struct Listener : Node {
    explicit Listener(std::vector<int>* s) : seen(s) {}
    std::vector<int>* seen;
    void _notification(int what) override {
      // Keeps lower codes, such as those from entering the tree, out of the log.
      if (what >= 1000) seen->push_back(what);
    }
  };
  auto* top = tree.get_root()->add_child(std::make_unique<Listener>(&seen));
  top->add_child(std::make_unique<Listener>(&seen));
  // One listener sits inside the other, so two entries show that the notification goes down the
  // whole tree.
  tree.notify(NOTIFICATION_WM_GO_BACK_REQUEST);
  EXPECT_EQ(seen,
            (std::vector<int>{NOTIFICATION_WM_GO_BACK_REQUEST, NOTIFICATION_WM_GO_BACK_REQUEST}));

  seen.clear();
  int size_signals = 0;
  tree.size_changed.connect([&] { ++size_signals; });
  tree.set_viewport_size({1080, 1920});
  // Setting the same size again is no change: one signal, and one notification for each of the two
  // listeners.
  tree.set_viewport_size({1080, 1920});
  EXPECT_EQ(size_signals, 1);
  EXPECT_EQ(tree.get_viewport_size(), Vector2i(1080, 1920));
  EXPECT_EQ(seen, (std::vector<int>{NOTIFICATION_WM_SIZE_CHANGED, NOTIFICATION_WM_SIZE_CHANGED}));
}

}  // namespace
}  // namespace engine
