#pragma once
// The board-clear pattern's poses: what the 0.82-second light over the board draws at a given
// age, in the heart colour of the look that was cleared. Positions are relative to the board's
// centre. Pure: the node only strokes what this returns.

#include <vector>

#include "engine/core/math.hpp"
#include "themes/catalog/board_clear_reward.hpp"

namespace feedback::rewards {

using themes::BoardClearPattern;

inline constexpr float PATTERN_DURATION = 0.82f;

// One stroked or filled shape of the pattern.
struct PatternShape {
  enum class Kind {
    Square,   // outlined square of side `size` centred on `center`
    Bar,      // filled bar `size` wide and `height` high centred on `center`
    Stroke,   // a line from `center` to `to`
    Ring,     // a full circle of radius `size`
    Diamond,  // a closed outline through the four points `size` from `center`
  };
  Kind kind = Kind::Square;
  engine::Vector2 center;
  engine::Vector2 to;
  float size = 0.0f;
  float height = 0.0f;
  float width = 0.0f;  // line width
  engine::Color color;
};

// A cell's wave through the pattern: its phase at the normalised pattern time for a cell of the
// given order (0 first, 1 last), and the envelope that rises and falls over that phase.
float cell_phase(float time, float order);
float cell_envelope(float phase);

// Everything the pattern draws at `age` seconds; nothing from `PATTERN_DURATION` on.
std::vector<PatternShape> pattern_shapes(BoardClearPattern pattern, float age, engine::Color tint);

}  // namespace feedback::rewards
