/*
 * Pushes input events into a SceneTree and checks who receives them and in what order. Events
 * queue up until flush_input or process_frame delivers them, first to the nodes' _input, then to
 * the GUI stage, then to _unhandled_input, and marking an event as handled ends its way. Listeners
 * and the GUI stage write to one shared log, so its contents show the route taken. Further tests
 * cover copying and transforming events, and the merging of consecutive motion while events wait
 * in the queue.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/input_event.hpp"
#include "engine/core/node.hpp"
#include "engine/core/scene_tree.hpp"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// Logs each stage it sees; handles the event at a chosen stage.
class Listener : public Node {
 public:
  Listener(std::string name, Log& log) : Node(std::move(name)), log_(log) {}
  // Left empty it matches neither stage, so the listener only logs.
  std::string handle_in;  // "input" or "unhandled"

 protected:
  void _input(InputEvent& event) override { see("input", event); }
  void _unhandled_input(InputEvent& event) override { see("unhandled", event); }

 private:
  void see(const std::string& stage, InputEvent& event) {
    // Logged before the event is marked as handled, so the node that ends the route still appears
    // in the log.
    log_.push_back(stage + " " + get_name());
    if (handle_in == stage) get_tree()->set_input_as_handled();
    (void)event;
  }
  Log& log_;
};

class GuiStage : public GuiInputStage {
 public:
  explicit GuiStage(Log& log) : log_(log) {}
  bool stop = false;
  void gui_input(InputEvent& event) override {
    log_.push_back("gui");
    // Marks the event itself, whereas Listener goes through the tree; both have to stop the later
    // stages.
    if (stop) event.set_handled();
  }

 private:
  Log& log_;
};

std::unique_ptr<InputEventScreenTouch> touch(int index, bool pressed) {
  auto e = std::make_unique<InputEventScreenTouch>();
  e->index = index;
  e->pressed = pressed;
  return e;
}

class InputRouting : public ::testing::Test {
 protected:
  void SetUp() override {
    back = tree.get_root()->add_child(std::make_unique<Listener>("back", log));
    // Added after "back" and therefore on top, which is why it hears events first. The tree owns
    // both nodes; the fixture only keeps pointers to them.
    front = tree.get_root()->add_child(std::make_unique<Listener>("front", log));
    tree.set_gui_input_stage(&gui);
  }
  void route(std::unique_ptr<InputEvent> event) {
    // Pushing only queues the event; the flush delivers it within this call, so the log can be
    // read right afterwards.
    tree.push_input(std::move(event));
    tree.flush_input();
  }

  Log log;
  GuiStage gui{log};
  // Declared after the log and the GUI stage so that it is destroyed before them, as its nodes and
  // its stage pointer refer to both.
  SceneTree tree;
  Listener* back = nullptr;
  Listener* front = nullptr;
};

TEST_F(InputRouting, StagesRunInOrderTopmostFirst) {
  route(touch(0, true));
  EXPECT_EQ(log, (Log{"input front", "input back", "gui", "unhandled front", "unhandled back"}));
}

TEST_F(InputRouting, HandledEventStopsAtEachStage) {
  struct Case {
    std::string front_handles;
    bool gui_stops;
    Log expected;
  };
  const Case cases[] = {
      {"input", false, {"input front"}},
      {"", true, {"input front", "input back", "gui"}},
      {"unhandled", false, {"input front", "input back", "gui", "unhandled front"}},
  };
  for (const Case& c : cases) {
    // The cases share one tree, so the log and both switches are set anew for each.
    log.clear();
    front->handle_in = c.front_handles;
    gui.stop = c.gui_stops;
    route(touch(0, true));
    EXPECT_EQ(log, c.expected) << c.front_handles << c.gui_stops;
  }
}

TEST_F(InputRouting, PausedNodesAndSwitchedOffNodesReceiveNothing) {
  tree.set_paused(true);
  front->set_process_mode(ProcessMode::Always);
  back->set_process_unhandled_input(false);
  route(touch(0, true));
  // The paused "back" is left out at both stages, while "front" runs in Always mode. The GUI stage
  // is called even though the tree is paused.
  EXPECT_EQ(log, (Log{"input front", "gui", "unhandled front"}));
}

TEST_F(InputRouting, EventsWaitForTheFrameStart) {
  tree.push_input(touch(0, true));
  EXPECT_TRUE(log.empty());
  tree.process_frame(0.016);
  // All five stages of the unhandled route have run, so process_frame flushes the queue by itself.
  EXPECT_EQ(log.size(), 5u);
}

// What drag code needs: a second finger and mouse emulated from touch are distinguishable.
TEST(InputEvents, EmulatedMouseAndSecondFingerAreDistinguishable) {
  InputEventMouseButton real, emulated;
  emulated.set_emulated_from_touch(true);
  EXPECT_FALSE(real.emulated_from_touch());
  EXPECT_TRUE(emulated.emulated_from_touch());
  // Setting the flag also changes the device id, so either of them identifies an emulated event.
  EXPECT_EQ(emulated.device, kDeviceIdEmulation);

  InputEventScreenTouch first, second;
  second.index = 1;
  EXPECT_NE(first.index, second.index);
  // The copy is held through the base type but keeps its concrete type and index; as() yields null
  // for a type that does not match.
  auto e = second.clone();
  ASSERT_NE(e->as<InputEventScreenTouch>(), nullptr);
  EXPECT_EQ(e->as<InputEventScreenTouch>()->index, 1);
  EXPECT_EQ(e->as<InputEventMouseButton>(), nullptr);
}

TEST(InputEvents, XformedByMapsPositionsAndOnlyTheBasisForMotion) {
  InputEventScreenDrag drag;
  drag.position = {100, 200};
  drag.relative = {10, -4};
  drag.velocity = {50, 0};
  // Halves and then shifts by (-20, -40): position (100, 200) becomes (50 - 20, 100 - 40) = (30,
  // 60). Relative motion and velocity are differences, so they are halved without the shift, and
  // (10, -4) becomes (5, -2).
  const Transform2D to_local = Transform2D::from_components(0.0f, {0.5f, 0.5f}, {-20, -40});
  auto local = drag.xformed_by(to_local);
  const auto* d = local->as<InputEventScreenDrag>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->position, Vector2(30, 60));
  EXPECT_EQ(d->relative, Vector2(5, -2));
  EXPECT_EQ(d->velocity, Vector2(25, 0));
}

std::unique_ptr<InputEventScreenDrag> drag(int index, Vector2 position, Vector2 relative) {
  auto e = std::make_unique<InputEventScreenDrag>();
  e->index = index;
  e->position = position;
  e->relative = relative;
  return e;
}

class MotionRecorder : public Node {
 public:
  std::vector<InputEventScreenDrag> drags;
  std::vector<InputEventMouseMotion> motions;

 protected:
  void _input(InputEvent& event) override {
    // Stores copies, so the recorded events can be examined after the frame that delivered them.
    if (auto* d = event.as<InputEventScreenDrag>()) drags.push_back(*d);
    if (auto* m = event.as<InputEventMouseMotion>()) motions.push_back(*m);
  }
};

TEST(InputAccumulation, OnMergesConsecutiveMotionPerFingerOffDeliversEverySample) {
  for (bool accumulate : {true, false}) {
    // A new tree and recorder for each mode, so nothing is carried over from the first pass.
    SceneTree tree;
    auto* recorder = tree.get_root()->add_child(std::make_unique<MotionRecorder>());
    tree.set_use_accumulated_input(accumulate);
    tree.push_input(drag(0, {10, 10}, {1, 0}));
    tree.push_input(drag(0, {12, 10}, {2, 0}));
    tree.push_input(drag(0, {15, 11}, {3, 1}));
    tree.push_input(drag(1, {50, 50}, {1, 1}));  // another finger never merges
    tree.push_input(drag(0, {16, 11}, {1, 0}));  // not consecutive with the first run
    auto mouse = std::make_unique<InputEventMouseMotion>();
    mouse->relative = {1, 1};
    tree.push_input(std::move(mouse));
    auto mouse2 = std::make_unique<InputEventMouseMotion>();
    mouse2->relative = {2, 2};
    mouse2->position = {7, 7};
    tree.push_input(std::move(mouse2));
    tree.process_frame(0.016);

    if (accumulate) {
      // The three are the first run of finger 0, finger 1, and finger 0 again.
      ASSERT_EQ(recorder->drags.size(), 3u);
      EXPECT_EQ(recorder->drags[0].position, Vector2(15, 11));
      // A merged event keeps the newest position and adds up the relative motion: 1 + 2 + 3 = 6
      // across and 0 + 0 + 1 = 1 down, so no movement is lost.
      EXPECT_EQ(recorder->drags[0].relative, Vector2(6, 1));
      EXPECT_EQ(recorder->drags[1].index, 1);
      EXPECT_EQ(recorder->drags[2].position, Vector2(16, 11));
      ASSERT_EQ(recorder->motions.size(), 1u);
      EXPECT_EQ(recorder->motions[0].relative, Vector2(3, 3));
      EXPECT_EQ(recorder->motions[0].position, Vector2(7, 7));
    } else {
      EXPECT_EQ(recorder->drags.size(), 5u);
      EXPECT_EQ(recorder->motions.size(), 2u);
    }
  }
}

TEST(InputAccumulation, PressesAreNeverMerged) {
  SceneTree tree;
  auto* recorder = tree.get_root()->add_child(std::make_unique<MotionRecorder>());
  tree.push_input(drag(0, {1, 1}, {1, 0}));
  // The release sits between two drags of the same finger. Merging across it would move motion
  // from one side of the release to the other, so two separate drags must arrive.
  tree.push_input(touch(0, false));
  tree.push_input(drag(0, {2, 1}, {1, 0}));
  tree.process_frame(0.016);
  EXPECT_EQ(recorder->drags.size(), 2u);
}

}  // namespace
}  // namespace engine
