#pragma once
// The score of one placement and the combo rule. A clear within four placements of the previous
// clear raises the combo level; the fourth placement in a row without a clear ends the combo.

namespace board {

inline constexpr int POINTS_PER_PLACED_CELL = 1;
inline constexpr int POINTS_PER_CLEARED_CELL = 10;
inline constexpr int EXTRA_LINE_BONUS = 55;
inline constexpr int ALL_CLEAR_BONUS = 450;
inline constexpr int COMBO_WINDOW = 4;
inline constexpr double COMBO_MULTIPLIER_STEP = 0.65;
inline constexpr double COMBO_SCORE_EXPONENT = 1.10;
// The board-clear reward of the looks needs this placement number; the score bonus does not.
inline constexpr int ALL_CLEAR_MIN_MOVES = 5;

inline constexpr double CLEAR_NUMBER_DELAY = 0.31;
inline constexpr double BOARD_CLEAR_NUMBER_DELAY = 0.46;

class ScoreRules {
 public:
  // 1 at combo 1, growing with (combo - 1)^1.10.
  static double combo_multiplier(int combo);
  // `cleared` counts distinct cells; `combo` is the level after this move's combo rule.
  static int calculate(int placed, int cleared, int lines, int combo, bool board_clear);
};

struct ComboState {
  int combo_level = 0;
  int moves_without_clear = COMBO_WINDOW;

  // Applies the combo rule for one placement that cleared `lines`.
  void register_lines(int lines);
};

// What one placement earns; the play road adds flights, rewards and achievements.
struct PlacementScore {
  int gain = 0;              // placement points plus line points and bonus
  int placement_points = 0;  // one per placed cell, each shown as its own flight
  int previous_combo = 0;
  bool combo_ended = false;  // the combo was above 0 and is 0 now
};

PlacementScore score_placement(ComboState& combo, int placed, int cleared, int lines,
                               bool board_clear);

}  // namespace board
