/*
 * Works out the numbers a score flight is played with. The kind is chosen first, from the cleared
 * lines, and then selects the count time, start point, base size and wait. Nothing is stored
 * between calls.
 */
#include "game/hud/score_flight_plan.hpp"

#include <algorithm>
#include <cmath>

namespace game {

ScoreFlightKind score_flight_kind(int line_count, bool reward_move) {
  if (line_count <= 0) return ScoreFlightKind::Placement;
  return reward_move ? ScoreFlightKind::Reward : ScoreFlightKind::Bonus;
}

double score_flight_count_time(ScoreFlightKind kind, int gain) {
  if (kind == ScoreFlightKind::Placement) return PLACEMENT_COUNT_TIME;
  // Grows with the logarithm of the gain: 95 points give about 1.73 seconds, and the cap of 2.75
  // is reached near 16,000.
  const double bonus = std::min(2.75, 1.57 + 0.23 * std::log(1.0 + std::max(gain, 0) / 95.0));
  return kind == ScoreFlightKind::Reward ? std::min(3.15, bonus + 0.28) : bonus;
}

engine::Vector2 score_flight_start(ScoreFlightKind kind, engine::Vector2 placement_center,
                                   engine::Vector2 board_position, float layout_width) {
  if (kind == ScoreFlightKind::Placement) return placement_center;
  engine::Vector2 start =
      board_position + (kind == ScoreFlightKind::Reward ? engine::Vector2(295.0f, 487.0f)
                                                        : engine::Vector2(295.0f, -28.0f));
  // On a layout 664 wide the centre stays within 84 to 580. The inner maximum keeps the bounds in
  // order when the layout is narrower than 168.
  start.x = std::clamp(start.x, 84.0f, std::max(84.0f, layout_width - 84.0f));
  return start;
}

float score_flight_base_size(ScoreFlightKind kind, int line_count) {
  switch (kind) {
    case ScoreFlightKind::Placement:
      return 34.0f;
    case ScoreFlightKind::Reward:
      return 57.0f;
    case ScoreFlightKind::Bonus:
      break;
  }
  return 47.0f + static_cast<float>(std::min(line_count, 4)) * 4.0f;
}

int score_flight_fitted_size(float base_size, float text_width_at_base) {
  const float room = SCORE_FLIGHT_SIZE.x - 16.0f;
  // A text 300 wide at size 57 gets 57 × 224 / 300, floored to 42. The factor never enlarges.
  const float factor = std::min(1.0f, room / std::max(text_width_at_base, 1.0f));
  return static_cast<int>(std::floor(base_size * factor));
}

double score_flight_bonus_wait(ScoreFlightKind kind, int line_count, double bonus_delay,
                               double board_clear_delay) {
  // A negative delay, the default in show_points_gained, means the wait is worked out here.
  if (bonus_delay >= 0) return bonus_delay;
  if (kind == ScoreFlightKind::Reward) return board_clear_delay + 0.88;
  // One line waits 0.58, two wait 0.64, and four or more wait 0.76.
  return SCORE_BONUS_DELAY + 0.06 * std::min(std::max(line_count - 1, 0), 3);
}

}  // namespace game
