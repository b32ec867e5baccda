#pragma once
// Timings, sizes and start points of score flights. Pure, so the arithmetic is testable apart
// from the tweens that play it.

#include "engine/core/math.hpp"

namespace game {

inline constexpr double PLACEMENT_COUNT_TIME = 1.25;
inline constexpr double SCORE_BONUS_DELAY = 0.58;
inline constexpr double PLACEMENT_FLIGHT_STAGGER = 0.032;
inline constexpr engine::Vector2 SCORE_FLIGHT_SIZE{240.0f, 64.0f};

enum class ScoreFlightKind { Placement, Bonus, Reward };

ScoreFlightKind score_flight_kind(int line_count, bool reward_move);
// Seconds the gain takes to count in once the flight lands.
double score_flight_count_time(ScoreFlightKind kind, int gain);
// Where the flight starts, in layout units.
engine::Vector2 score_flight_start(ScoreFlightKind kind, engine::Vector2 placement_center,
                                   engine::Vector2 board_position, float layout_width);
// Point size before fitting: 34 placement, 57 reward, 47 + 4 per line (at most 4) otherwise.
float score_flight_base_size(ScoreFlightKind kind, int line_count);
// The size after shrinking the text to 240 - 16 units: floor(base * min(1, 224 / width)).
int score_flight_fitted_size(float base_size, float text_width_at_base);
// Wait before a bonus or reward flight appears.
double score_flight_bonus_wait(ScoreFlightKind kind, int line_count, double bonus_delay,
                               double board_clear_delay);

}  // namespace game
