#pragma once
// The ring pulse behind a clear's caption as plain numbers: its strength, reach and band
// thickness by line count, its field and lifetime, and the look variant the shader draws.

#include "engine/core/math.hpp"
#include "themes/shared/board_look.hpp"

namespace line_clears {

struct PulseRow {
  float strength = 0;
  float reach = 0;
  float thickness = 0;
  bool operator==(const PulseRow&) const = default;
};

// The row of a line count clamped to 1 to 6.
PulseRow pulse_row(int line_count);
// Any line count, over the whole board.
inline constexpr PulseRow WHOLE_BOARD_ROW{1.23f, 1.15f, 1.13f};

inline constexpr engine::Vector2 PULSE_FIELD{576.0f, 392.0f};
inline constexpr engine::Vector2 WHOLE_BOARD_FIELD{640.0f, 640.0f};
inline constexpr double PULSE_LIFETIME = 0.62;
inline constexpr double WHOLE_BOARD_LIFETIME = 0.84;

// The look variant of the pulse shader, first rule that holds: 1 water, 2 the pencil look, 3
// plush, 4 the Glitch look, 5 grayscale, otherwise 0.
int clear_pulse_kind(int look_id, const themes::BoardLook& look);

}  // namespace line_clears
