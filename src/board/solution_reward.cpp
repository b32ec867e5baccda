/*
 * Follows whether a hard trio is placed step by step as proven. arm replays the proof and records
 * the board before and after each step, note_drop compares drops against these steps and queues
 * the reward, and take_queued hands it out once. A mismatch clears the steps, but a reward already
 * queued remains until take_queued or reset.
 */
#include "board/solution_reward.hpp"

namespace board {

void SolutionReward::disarm() {
  solution_steps_.clear();
  solution_progress_ = 0;
}

void SolutionReward::reset() {
  disarm();
  solution_reward_queued_ = false;
  ++solution_reward_serial_;
}

// An unlock target of 0 counts; an absent target reads as -1 and does not.
bool SolutionReward::is_hard(const SolutionPlan& plan) {
  // A shape that fits only once another has cleared room, or a planned unlock.
  return plan.forced > 0 ||
         (plan.unlock_target.value_or(-1) >= 0 && plan.unlock_after.value_or(0) > 0);
}

void SolutionReward::arm(const SolutionPlan& plan, BoardMask board, BoardSim& sim) {
  disarm();
  if (plan.shapes.size() != 3 || plan.solution.size() != 3) return;
  for (const Shape& shape : plan.shapes) {
    if (shape.empty()) return;
  }
  if (!is_hard(plan)) return;
  if (!sim.verify_trio_solution(board, plan.shapes, plan.solution)) return;
  BoardMask current = board;
  for (std::size_t i = 0; i < 3; ++i) {
    const BoardMask after =
        sim.sim_place_and_clear(current, plan.shapes[i], plan.solution[i]).board;
    solution_steps_.push_back({plan.shapes[i], plan.solution[i], current, after});
    current = after;
  }
}

void SolutionReward::note_drop(const Shape& shape, Origin origin, BoardMask before,
                               BoardMask after) {
  // Without an armed trio both sides are 0, so drops pass without effect.
  if (solution_progress_ >= int(solution_steps_.size())) return;
  const SolutionStep& next = solution_steps_[std::size_t(solution_progress_)];
  if (!(next == SolutionStep{shape, origin, before, after})) {
    disarm();
    return;
  }
  if (++solution_progress_ < 3) return;
  disarm();
  solution_reward_queued_ = true;
}

bool SolutionReward::take_queued() {
  if (!solution_reward_queued_) return false;
  solution_reward_queued_ = false;
  ++solution_reward_serial_;
  return true;
}

}  // namespace board
