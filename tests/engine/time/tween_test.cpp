/*
 * Drives tweens through a real SceneTree, frame by frame, and reads back the values they write. A
 * test builds a tween on an owner node, appends tweeners to it and advances time with
 * process_frame(); nothing is written until a frame runs. The tests cover how steps are ordered
 * and timed, what ends a tween early, and how pause, time scale and loops change its clock. Frame
 * lengths are chosen so that the expected values can be worked out by hand.
 */
#include "engine/time/tween.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/time/time_scale.hpp"
#include "engine/time/time_system.hpp"

namespace engine {
namespace {

class TweenTest : public testing::Test {
 protected:
  // The scale is set through a free function, not on the fixture's tree, so without this reset a
  // scaled test would slow down the ones after it.
  void TearDown() override { set_time_scale(1.0); }

  void frames(int count, double delta) {
    for (int i = 0; i < count; ++i) tree.process_frame(delta);
  }

  SceneTree tree;
  // The tree holds the node and this is a plain pointer to it. The initialiser uses tree, so tree
  // must stay declared above it.
  Node* owner = tree.get_root()->make_child<Node>("Owner");
  float a = 0.0f;
  float b = 0.0f;
};

TEST_F(TweenTest, StepsRunInSequenceAndCarryLeftoverTimeIntoTheNext) {
  auto tween = create_tween(*owner);
  tween->tween_property(&a, 1.0f, 1.0);
  tween->tween_property(&b, 1.0f, 1.0);
  tree.process_frame(0.5);
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_FLOAT_EQ(b, 0.0f);
  tree.process_frame(1.0);  // 0.5 s finish the first step, 0.5 s go into the second
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(TweenTest, ParallelJoinsTheStepBeforeAndChainSplitsParallelTweens) {
  float c = 0.0f;
  auto tween = create_tween(*owner);
  // From here on tweeners join the current step instead of opening a new one; chain() below opens
  // the next step.
  tween->set_parallel();
  tween->tween_property(&a, 1.0f, 1.0);
  tween->tween_property(&b, 2.0f, 0.5);
  tween->chain().tween_property(&c, 1.0f, 1.0);
  tree.process_frame(0.25);
  EXPECT_FLOAT_EQ(a, 0.25f);
  // b runs for 0.5 s, so after 0.25 s it is halfway to 2. In the next frame a needs 0.75 s to
  // finish, which leaves 0.25 s for c.
  EXPECT_FLOAT_EQ(b, 1.0f);
  EXPECT_FLOAT_EQ(c, 0.0f);
  tree.process_frame(1.0);  // the step lasts as long as its longest tweener (1 s)
  EXPECT_FLOAT_EQ(b, 2.0f);
  EXPECT_FLOAT_EQ(c, 0.25f);

  auto single = create_tween(*owner);
  float d = 0.0f;
  float e = 0.0f;
  single->tween_property(&d, 1.0f, 1.0);
  // Without set_parallel() a tween is sequential; parallel() puts e into d's step, so both are
  // halfway after 0.5 s.
  single->parallel().tween_property(&e, 1.0f, 1.0);
  tree.process_frame(0.5);
  EXPECT_FLOAT_EQ(d, 0.5f);
  EXPECT_FLOAT_EQ(e, 0.5f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheStepStartsUnlessGiven) {
  auto tween = create_tween(*owner);
  tween->tween_interval(1.0);
  tween->tween_property(&a, 10.0f, 1.0);
  tween->tween_property(&b, 5.0f, 1.0).as_relative();
  a = 4.0f;  // changed before the step starts: the step starts from here
  // 1.5 s cover the 1 s interval and half of the second step: 4 + (10 - 4) * 0.5 = 7.
  frames(3, 0.5);
  EXPECT_FLOAT_EQ(a, 7.0f);
  // Set while the second step is still running. The relative target is added to the value found
  // when the third step starts, so it ends at 1 + 5 = 6.
  b = 1.0f;
  frames(3, 0.5);
  EXPECT_FLOAT_EQ(b, 6.0f);

  auto explicit_from = create_tween(*owner);
  // a stands at 10 by now; from() replaces that as the start, so halfway is 1.5.
  explicit_from->tween_property(&a, 2.0f, 1.0).from(1.0f);
  tree.process_frame(0.5);
  EXPECT_FLOAT_EQ(a, 1.5f);
}

TEST_F(TweenTest, PerStepTransitionDelayAndMethodTweensOfEveryValueType) {
  Vector2 position;
  Color tint(0, 0, 0, 0);
  double amount = 0.0;
  auto tween = create_tween(*owner);
  tween->set_parallel();
  tween->tween_property(&a, 1.0f, 1.0).set_trans(Transition::Quad).set_ease(Ease::In);
  tween->tween_method<Vector2>([&](Vector2 v) { position = v; }, {0, 0}, {10, 20}, 1.0);
  tween->tween_method<Color>([&](Color c) { tint = c; }, Color(0, 0, 0, 0), Color(1, 1, 1, 1), 1.0);
  // The delay belongs to this tweener alone. At 0.5 s it has run for 0.25 s, so amount is 8 * 0.25
  // = 2, and the parallel step lasts 1.25 s in total.
  tween->tween_method<double>([&](double v) { amount = v; }, 0.0, 8.0, 1.0).set_delay(0.25);
  tree.process_frame(0.5);
  EXPECT_FLOAT_EQ(a, 0.25f);
  EXPECT_EQ(position, Vector2(5, 10));
  EXPECT_TRUE(tint.is_equal_approx(Color(0.5f, 0.5f, 0.5f, 0.5f)));
  EXPECT_DOUBLE_EQ(amount, 2.0);
  tree.process_frame(1.0);
  EXPECT_DOUBLE_EQ(amount, 8.0);
  EXPECT_EQ(position, Vector2(10, 20));
}

TEST_F(TweenTest, EndsExactlyOnTheTargetAndFiresCallbacksInOrder) {
  std::vector<std::string> log;
  bool finished = false;
  auto tween = create_tween(*owner);
  // Start plus difference can round to a neighbour of 0.3f, and the checks below compare exactly,
  // so the last write must be the target itself.
  tween->tween_property(&a, 0.3f, 0.1).from(0.1f).set_trans(Transition::Elastic);
  tween->tween_callback([&] { log.push_back("first"); });
  tween->tween_interval(0.2);
  tween->tween_callback([&] { log.push_back("second"); });
  tween->finished.connect([&] { finished = true; });
  // 0.1 s finish the property, the callback takes no time and 0.05 s go into the interval. The
  // next frame brings the interval to 0.15 of 0.2 s, and the one after passes its end.
  tree.process_frame(0.15);
  EXPECT_EQ(a, 0.3f);
  EXPECT_EQ(log, std::vector<std::string>{"first"});
  tree.process_frame(0.1);
  EXPECT_FALSE(finished);
  tree.process_frame(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(finished);
  EXPECT_FALSE(tween->is_valid());
}

TEST_F(TweenTest, KillStopsAtOnceWithoutFinished) {
  bool finished = false;
  bool ended = false;
  auto tween = create_tween(*owner);
  tween->tween_property(&a, 1.0f, 1.0);
  tween->finished.connect([&] { finished = true; });
  // kill() emits ended but not finished, so cleanup that must also happen after a kill belongs on
  // ended.
  tween->ended.connect([&] { ended = true; });
  tree.process_frame(0.5);
  tween->kill();
  tree.process_frame(0.5);
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_FALSE(tween->is_valid());
  EXPECT_FALSE(tween->is_running());
  EXPECT_FALSE(finished);
  EXPECT_TRUE(ended);
  // Counted after a further frame, so this does not demand that kill() itself takes the tween off
  // the list.
  EXPECT_EQ(TimeSystem::of(tree).tween_count(), 0u);
}

TEST_F(TweenTest, KillFromInsideItsOwnCallbackStopsTheRest) {
  auto tween = create_tween(*owner);
  tween->set_parallel();
  tween->tween_callback([&] { tween->kill(); });
  // With no duration this tweener would reach 1 in the very first frame. It stands after the
  // callback in the same step, so a stays 0 only if the kill is noticed between two tweeners of
  // one step.
  tween->tween_property(&a, 1.0f, 0.0);
  tree.process_frame(0.1);
  EXPECT_EQ(a, 0.0f);
}

TEST_F(TweenTest, DiesWithItsOwnerLeavingTheTreeOrBeingFreed) {
  auto removed_tween = create_tween(*owner);
  removed_tween->tween_property(&a, 1.0f, 1.0);
  tree.process_frame(0.5);
  // The returned pointer keeps the node alive, so leaving the tree is what ends the tween here,
  // not destruction. Adding the node back does not revive it: a stays at 0.5.
  std::unique_ptr<Node> removed = tree.get_root()->remove_child(owner);
  EXPECT_FALSE(removed_tween->is_valid());
  tree.get_root()->add_child(std::move(removed));
  tree.process_frame(0.5);
  EXPECT_FLOAT_EQ(a, 0.5f);

  // The animated float lives inside the node, so a write after the node is freed would touch freed
  // memory.
  struct Sprite : Node {
    float opacity = 0.0f;
  };
  auto* sprite = tree.get_root()->make_child<Sprite>();
  auto freed_tween = create_tween(*sprite);
  freed_tween->tween_property(&sprite->opacity, 1.0f, 1.0);
  sprite->queue_free();
  tree.process_frame(0.1);  // frees at the end of this frame
  tree.process_frame(0.1);  // must not write into the freed sprite (ASan)
  EXPECT_FALSE(freed_tween->is_valid());

  // A tween owned elsewhere that names its target stops when the target goes first.
  auto* target = tree.get_root()->make_child<Sprite>();
  auto guarded = create_tween(*owner);
  // The owner lives on in this case. Passing the node along with the field's address is what lets
  // the tween notice that its target is gone.
  guarded->tween_property(*target, &target->opacity, 1.0f, 1.0);
  tree.process_frame(0.1);
  target->queue_free();
  tree.process_frame(0.1);
  tree.process_frame(0.1);
  EXPECT_FALSE(guarded->is_valid());

  // This node never enters a tree, yet create_tween() still returns an object that can be given
  // tweeners. It just never runs: b stays 0 after twice the tween's duration.
  Node outside("Outside");
  auto orphan = create_tween(outside);
  orphan->tween_property(&b, 1.0f, 0.1);
  tree.process_frame(0.2);
  EXPECT_FALSE(orphan->is_valid());
  EXPECT_EQ(b, 0.0f);
}

TEST_F(TweenTest, PauseModesFollowTheTreePause) {
  float bound = 0.0f;
  float stop = 0.0f;
  float process = 0.0f;
  float always_owner = 0.0f;
  auto* always = tree.get_root()->make_child<Node>("Always");
  always->set_process_mode(ProcessMode::Always);
  // The returned handles are dropped at the end of each statement, and the tweens run all the
  // same.
  create_tween(*owner)->tween_property(&bound, 1.0f, 1.0);
  // The explicit modes are set against their owners: Stop holds although the owner always
  // processes, and Process below runs although its owner pauses. Tweens without a mode follow the
  // owner.
  create_tween(*always)->set_pause_mode(TweenPauseMode::Stop).tween_property(&stop, 1.0f, 1.0);
  create_tween(*owner)->set_pause_mode(TweenPauseMode::Process).tween_property(&process, 1.0f, 1.0);
  create_tween(*always)->tween_property(&always_owner, 1.0f, 1.0);
  tree.set_paused(true);
  tree.process_frame(0.5);
  EXPECT_EQ(bound, 0.0f);
  EXPECT_EQ(stop, 0.0f);
  EXPECT_FLOAT_EQ(process, 0.5f);
  EXPECT_FLOAT_EQ(always_owner, 0.5f);
  tree.set_paused(false);
  tree.process_frame(0.5);
  // Paused time is not made up: only the 0.5 s after the pause count.
  EXPECT_FLOAT_EQ(bound, 0.5f);
  EXPECT_FLOAT_EQ(stop, 0.5f);
}

TEST_F(TweenTest, TimeScaleAppliesUnlessIgnored) {
  set_time_scale(0.5);
  create_tween(*owner)->tween_property(&a, 1.0f, 1.0);
  create_tween(*owner)->set_ignore_time_scale().tween_property(&b, 1.0f, 1.0);
  // The scaled tween sees 0.5 * 0.5 = 0.25 s of this frame, the other one the full 0.5 s.
  tree.process_frame(0.5);
  EXPECT_FLOAT_EQ(a, 0.25f);
  EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(TweenTest, LoopsRepeatTheStepsAndZeroLoopsForever) {
  int calls = 0;
  int loops_reported = 0;
  auto counted = create_tween(*owner);
  counted->set_loops(3);
  counted->tween_interval(0.1);
  counted->tween_callback([&] { ++calls; });
  counted->loop_finished.connect([&](int loops) { loops_reported = loops; });
  // Three loops need about 0.3 s; the remaining frames show that no fourth one follows.
  frames(10, 0.1);
  EXPECT_EQ(calls, 3);
  // The last number reported is 2, although the steps ran three times: the end of the final loop
  // is not announced as a third.
  EXPECT_EQ(loops_reported, 2);
  EXPECT_FALSE(counted->is_valid());

  auto endless = create_tween(*owner);
  endless->set_loops(0);
  // The fixed start makes each loop independent of where the one before left a.
  endless->tween_property(&a, 1.0f, 0.2).from(0.0f);
  frames(51, 0.1);  // 25.5 loops
  EXPECT_TRUE(endless->is_running());
  // Half a loop is left over. The tolerance allows for rounding in 51 added frame times.
  EXPECT_NEAR(a, 0.5f, 1e-4);
}

TEST_F(TweenTest, EndlessLoopWithoutDurationIsStoppedInsteadOfHanging) {
  int calls = 0;
  auto tween = create_tween(*owner);
  tween->set_loops(0);
  // A callback uses up no time, so a frame's delta would never run out and the loop would spin
  // inside one frame. The tween is ended after a single pass instead.
  tween->tween_callback([&] { ++calls; });
  tree.process_frame(0.1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(tween->is_valid());
}

TEST_F(TweenTest, EmptyTweenFinishesAtOnceAndAStartedTweenTakesNoMore) {
  bool finished = false;
  auto empty = create_tween(*owner);
  empty->finished.connect([&] { finished = true; });
  tree.process_frame(0.1);
  EXPECT_TRUE(finished);

  auto started = create_tween(*owner);
  started->tween_property(&a, 1.0f, 1.0);
  tree.process_frame(0.1);
  // The tween has already run a frame, so this tweener is refused: b stays 0 although the next
  // frame is ten times its duration. The step already under way still finishes.
  started->tween_property(&b, 1.0f, 0.1);
  tree.process_frame(1.0);
  EXPECT_EQ(b, 0.0f);
  EXPECT_EQ(a, 1.0f);
}

}  // namespace
}  // namespace engine
