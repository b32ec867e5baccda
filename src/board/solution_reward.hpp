#pragma once
// The solution reward: a hard trio placed exactly the way the dealer's proof placed it earns
// praise. Here the arming at each new trio, the following of the drops and the reset at a round
// start; presenting the word belongs to the feedback.

#include <optional>
#include <vector>

#include "board/board_sim.hpp"
#include "board/shape.hpp"

namespace board {

// What the reward reads of the tray's trio plan, in proof order.
struct SolutionPlan {
  std::vector<Shape> shapes;
  std::vector<Origin> solution;
  int forced = 0;  // shapes with no free position on the board as dealt
  std::optional<int> unlock_target;
  std::optional<int> unlock_after;
};

struct SolutionStep {
  Shape shape;
  Origin origin;
  BoardMask before = 0;
  BoardMask after = 0;  // placed and cleared
  bool operator==(const SolutionStep&) const = default;
};

class SolutionReward {
 public:
  // `_reset_solution_reward`: disarmed, nothing queued, and a presentation still waiting gives up.
  void reset();
  // `_arm_solution_reward`, after a new trio is in the tray: armed only for a hard trio whose
  // complete three-step proof still fits `board`.
  void arm(const SolutionPlan& plan, BoardMask board, BoardSim& sim);
  // A successful drop: the next step matches in shape, origin and both boards, or the trio
  // earns nothing. The third match queues the reward.
  void note_drop(const Shape& shape, Origin origin, BoardMask before, BoardMask after);
  // At the end of the placement's scoring: true once for a queued reward, whose presentation
  // carries the new serial.
  bool take_queued();

  const std::vector<SolutionStep>& solution_steps() const { return solution_steps_; }
  int solution_progress() const { return solution_progress_; }
  bool solution_reward_queued() const { return solution_reward_queued_; }
  int solution_reward_serial() const { return solution_reward_serial_; }

  static bool is_hard(const SolutionPlan& plan);

 private:
  void disarm();

  std::vector<SolutionStep> solution_steps_;
  int solution_progress_ = 0;
  bool solution_reward_queued_ = false;
  int solution_reward_serial_ = 0;
};

}  // namespace board
