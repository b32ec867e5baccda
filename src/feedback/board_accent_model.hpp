#pragma once
// The rim light around the board: a one-second flash with corner sparks at a board clear and a
// falling sweep at game over. Pure state and the shapes to draw at the current age.

#include <vector>

#include "engine/core/math.hpp"

namespace feedback {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

inline constexpr double ACCENT_IDLE_AGE = 2.0;  // nothing shows from age 1 on
inline constexpr float ACCENT_MARGIN = 8.0f;    // the rim sits 8 units outside the board
inline constexpr double ACCENT_SWEEP_TIME = 0.42;

struct AccentRim {
  Rect2 rect;
  float width = 0.0f;
  float corner = 0.0f;
  Color color;
  float shadow_size = 0.0f;  // soft looks glow a little beyond the rim
  Color shadow_color{0, 0, 0, 0};
};

struct AccentLine {
  Vector2 from;
  Vector2 to;
  float width = 0.0f;
  Color color;
};

struct AccentDisc {
  Vector2 center;
  float radius = 0.0f;
  Color color;
};

struct AccentMarks {
  std::vector<AccentRim> rims;
  std::vector<AccentLine> lines;
  std::vector<AccentDisc> discs;
  bool empty() const { return rims.empty() && lines.empty() && discs.empty(); }
};

struct BoardAccentState {
  int roundness = 12;
  bool soft = false;
  int remaining = 0;
  Color tint{0.0f, 1.0f, 1.0f, 1.0f};
  double age = ACCENT_IDLE_AGE;
  bool closing = false;
};

// The shapes at the state's age, board-local.
AccentMarks board_accent_marks(const BoardAccentState& state);

class BoardAccentModel {
 public:
  // `celebrate`: the board-clear flash, from the start even while one runs.
  void celebrate(Color color);
  // `close_board`: the game-over sweep.
  void close_board(Color color);
  // Round reset: idle and nothing drawn.
  void reset();
  void tick(double delta);

  bool animating() const { return animating_; }
  BoardAccentState& state() { return state_; }
  const BoardAccentState& state() const { return state_; }
  AccentMarks marks() const { return board_accent_marks(state_); }

 private:
  void start(Color color, bool closing);

  BoardAccentState state_;
  bool animating_ = false;
};

}  // namespace feedback
