#include <gtest/gtest.h>

#include "engine/app/app_runner.hpp"
#include "engine/app/frame_pacer.hpp"

namespace engine {
namespace {

// A clock that moves only when the pacer sleeps or the test says work took time.
struct FakeTime {
  std::uint64_t now = 1'000'000;
  std::vector<std::uint64_t> sleeps;

  FramePacer pacer() {
    return FramePacer(
        60.0, [this] { return now; },
        [this](std::uint64_t usec) {
          sleeps.push_back(usec);
          now += usec;
        });
  }
};

TEST(FramePacer, SleepsToAFixedGridSoOversleepDoesNotAccumulate) {
  FakeTime time;
  FramePacer pacer = time.pacer();
  EXPECT_EQ(pacer.period_usec(), 16667u);

  EXPECT_NEAR(pacer.begin_frame(), 1.0 / 60.0, 1e-6);  // first frame: the nominal step
  time.now += 4000;                                    // 4 ms of work
  pacer.wait_for_next_frame();
  ASSERT_EQ(time.sleeps.size(), 1u);
  EXPECT_EQ(time.sleeps[0], 16667u - 4000u);

  EXPECT_NEAR(pacer.begin_frame(), 0.016667, 1e-6);
  time.now += 10000 + 500;  // work, plus half a millisecond the OS overslept
  pacer.wait_for_next_frame();
  EXPECT_EQ(time.sleeps[1], 16667u - 10500u);
  EXPECT_EQ(time.now, 1'000'000u + 2 * 16667u);  // back on the grid
}

TEST(FramePacer, AFrameFarBehindStartsANewGridInsteadOfRushing) {
  FakeTime time;
  FramePacer pacer = time.pacer();
  pacer.begin_frame();
  time.now += 100000;  // a 100 ms stall
  pacer.wait_for_next_frame();
  EXPECT_TRUE(time.sleeps.empty());
  EXPECT_NEAR(pacer.begin_frame(), 0.1, 1e-9);
  time.now += 1000;
  pacer.wait_for_next_frame();
  ASSERT_EQ(time.sleeps.size(), 1u);
  EXPECT_EQ(time.sleeps[0], 16667u - 1000u);  // a full frame from the stall, not zero
}

TEST(FramePacer, ResetForgetsThePreviousFrame) {
  FakeTime time;
  FramePacer pacer = time.pacer();
  pacer.begin_frame();
  time.now += 5'000'000;  // the app sat in the background
  pacer.reset();
  EXPECT_NEAR(pacer.begin_frame(), 1.0 / 60.0, 1e-6);
}

TEST(FramePacer, StandsAsideWhileTheSwapWaitsForTheDisplay) {
  FakeTime time;
  FramePacer pacer = time.pacer();
  for (int i = 0; i < 30; ++i) {  // vsync: every swap blocks about a whole frame
    pacer.begin_frame();
    time.now += 16000;
    pacer.note_present_duration(15000);
    pacer.wait_for_next_frame();
  }
  EXPECT_TRUE(pacer.display_paces());
  const std::size_t sleeps_with_vsync = time.sleeps.size();
  EXPECT_LT(sleeps_with_vsync, 10u);  // only until the average shows the blocking swap

  for (int i = 0; i < 40; ++i) {  // the display stops pacing (swaps return at once)
    pacer.begin_frame();
    time.now += 2000;
    pacer.note_present_duration(100);
    pacer.wait_for_next_frame();
  }
  EXPECT_FALSE(pacer.display_paces());
  EXPECT_GT(time.sleeps.size(), sleeps_with_vsync + 20);
  EXPECT_EQ(time.sleeps.back(), 16667u - 2000u);
}

TEST(FramePacer, UnpresentedFramesArePacedAndAWakeStartsTheNextFrameAtOnce) {
  FakeTime time;
  FramePacer pacer = time.pacer();
  for (int i = 0; i < 30; ++i) {  // vsync paces presented frames
    pacer.begin_frame();
    time.now += 16000;
    pacer.note_present_duration(15000);
    pacer.wait_for_next_frame();
  }
  ASSERT_TRUE(pacer.display_paces());
  // Nothing to present: no swap waits for the display, so the pacer must.
  pacer.begin_frame();
  time.now += 300;
  std::vector<std::uint64_t> waits;
  auto wait_idle = [&](std::uint64_t usec) {
    waits.push_back(usec);
    time.now += usec;
    return false;
  };
  pacer.wait_for_next_frame(false, wait_idle);
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_GT(waits[0], 10000u);
  // An input event cuts the wait short: the next frame begins then, on a grid from there.
  pacer.begin_frame();
  auto woken = [&](std::uint64_t) {
    time.now += 4000;
    return true;
  };
  pacer.wait_for_next_frame(false, woken);
  EXPECT_NEAR(pacer.begin_frame(), 0.004, 1e-6);
  waits.clear();
  time.now += 1000;
  pacer.wait_for_next_frame(false, wait_idle);
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(waits[0], 16667u - 1000u);
}

TEST(FrameStats, MedianOfOddEvenAndEmpty) {
  EXPECT_EQ(median_of({}), 0.0);
  EXPECT_EQ(median_of({5.0, 1.0, 3.0}), 3.0);
  EXPECT_EQ(median_of({4.0, 1.0, 3.0, 2.0}), 2.5);
}

}  // namespace
}  // namespace engine
