// The main-thread fallback's slicing: the body gives the baton back from deep inside its
// recursion and carries on where it stopped; the two threads never run at once.
#include <gtest/gtest.h>

#include <functional>

#include "dealing/baton_runner.hpp"

namespace dealing {
namespace {

TEST(BatonRunnerTest, YieldsFromInsideRecursionAndResumesWhereItStopped) {
  BatonRunner runner;
  std::vector<int> trace;  // written by both threads, never at once
  std::function<void(int)> descend = [&](int depth) {
    trace.push_back(depth);
    if (depth % 3 == 0) runner.yield();
    if (depth < 9) descend(depth + 1);
  };
  ASSERT_TRUE(runner.start([&] { descend(1); }));
  EXPECT_TRUE(trace.empty());  // nothing runs before the first resume
  int slices = 0;
  while (!runner.resume()) {
    ++slices;
    trace.push_back(-1);  // the main thread's frame between slices
  }
  runner.finish();
  EXPECT_EQ(slices, 3);
  EXPECT_EQ(trace, (std::vector<int>{1, 2, 3, -1, 4, 5, 6, -1, 7, 8, 9, -1}));
}

TEST(BatonRunnerTest, FinishRunsTheRestWithoutYielding) {
  int yields_taken = 0;
  bool done = false;
  {
    BatonRunner runner;
    ASSERT_TRUE(runner.start([&] {
      for (int i = 0; i < 5; ++i) runner.yield();
      done = true;
    }));
    runner.resume();
    ++yields_taken;
  }  // the destructor finishes the body
  EXPECT_TRUE(done);
  EXPECT_EQ(yields_taken, 1);
}

}  // namespace
}  // namespace dealing
