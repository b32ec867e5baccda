// The solution reward's arming and following: only a hard trio whose whole proof still fits the
// board arms it, only the proof's order and positions earn it, and a reset cancels it.
#include "board/solution_reward.hpp"

#include <gtest/gtest.h>

namespace board {
namespace {

const Shape kSingle = shape_from_picture("#");
const Shape kBar = shape_from_picture("####");

// Row 0 holds four cells: the bar completes and clears it, then the two singles go to (0, 1)
// and (1, 1). The plan is hard by a forced shape.
SolutionPlan hard_plan() {
  SolutionPlan plan;
  plan.shapes = {kBar, kSingle, kSingle};
  plan.solution = {{4, 0}, {0, 1}, {1, 1}};
  plan.forced = 1;
  return plan;
}
constexpr BoardMask kRowStart = 0x0F;  // cells 0 to 3 of row 0

TEST(SolutionRewardTest, OnlyAHardTrioWithAWholeProofThatStillFitsArms) {
  struct Case {
    const char* what;
    SolutionPlan plan;
    BoardMask board;
    bool armed;
  };
  SolutionPlan easy = hard_plan();
  easy.forced = 0;
  SolutionPlan unlock = easy;
  unlock.unlock_target = 7;
  unlock.unlock_after = 1;
  SolutionPlan unlock_without_step = unlock;
  unlock_without_step.unlock_after = 0;
  SolutionPlan two_steps = hard_plan();
  two_steps.shapes.pop_back();
  two_steps.solution.pop_back();
  SolutionPlan empty_shape = hard_plan();
  empty_shape.shapes[2] = {};
  const Case cases[] = {
      {"forced", hard_plan(), kRowStart, true},
      {"planned unlock", unlock, kRowStart, true},
      {"not hard", easy, kRowStart, false},
      {"unlock without its step", unlock_without_step, kRowStart, false},
      {"two steps only", two_steps, kRowStart, false},
      {"a shape missing", empty_shape, kRowStart, false},
      {"the proof no longer fits", hard_plan(), kRowStart | (BoardMask{1} << 9), false},
  };
  BoardSim sim;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SolutionReward reward;
    reward.arm(c.plan, c.board, sim);
    EXPECT_EQ(reward.solution_steps().size(), c.armed ? 3u : 0u);
  }
  // The replay: the bar fills row 0, which clears.
  SolutionReward reward;
  reward.arm(hard_plan(), kRowStart, sim);
  ASSERT_EQ(reward.solution_steps().size(), 3u);
  EXPECT_EQ(reward.solution_steps()[0].after, BoardMask{0});
  EXPECT_EQ(reward.solution_steps()[2].before, BoardMask{1} << 8);
  EXPECT_EQ(reward.solution_steps()[2].after, BoardMask{3} << 8);
}

TEST(SolutionRewardTest, OnlyTheProofsOrderAndPositionsEarnItAndAResetCancelsIt) {
  BoardSim sim;
  SolutionReward reward;
  reward.arm(hard_plan(), kRowStart, sim);
  const auto& steps = reward.solution_steps();
  const std::vector<SolutionStep> proof(steps.begin(), steps.end());
  for (const SolutionStep& step : proof) {
    EXPECT_FALSE(reward.solution_reward_queued());
    reward.note_drop(step.shape, step.origin, step.before, step.after);
  }
  EXPECT_TRUE(reward.solution_reward_queued());
  EXPECT_TRUE(reward.solution_steps().empty());
  const int serial = reward.solution_reward_serial();
  EXPECT_TRUE(reward.take_queued());
  EXPECT_FALSE(reward.take_queued());
  EXPECT_EQ(reward.solution_reward_serial(), serial + 1);

  // The two singles swapped: the board ends the same, the trio earns nothing.
  reward.arm(hard_plan(), kRowStart, sim);
  reward.note_drop(proof[0].shape, proof[0].origin, proof[0].before, proof[0].after);
  reward.note_drop(kSingle, {1, 1}, 0, BoardMask{1} << 9);
  EXPECT_TRUE(reward.solution_steps().empty());
  reward.note_drop(kSingle, {0, 1}, BoardMask{1} << 9, BoardMask{3} << 8);
  EXPECT_FALSE(reward.solution_reward_queued());

  // A round start while the reward waits: nothing queued, and the serial moves on.
  reward.arm(hard_plan(), kRowStart, sim);
  for (const SolutionStep& step : proof)
    reward.note_drop(step.shape, step.origin, step.before, step.after);
  const int before_reset = reward.solution_reward_serial();
  reward.reset();
  EXPECT_FALSE(reward.take_queued());
  EXPECT_EQ(reward.solution_reward_serial(), before_reset + 1);
  EXPECT_EQ(reward.solution_progress(), 0);
}

}  // namespace
}  // namespace board
