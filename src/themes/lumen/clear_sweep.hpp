#pragma once
// The timing of a Lumen line clear's light sweep, taken from the note ladder of its clear sound:
// a blackout, then cleared rows light up from left to right and cleared columns from top to
// bottom, one step per cell, each cell held a little under two steps; a board clear sweeps every
// cell by its column and flashes the board four steps in. Pure: the game hands the result to
// the light stage and the clear tiles, and the board-clear reward waits for `transition`.

#include <map>
#include <vector>

#include "board/board_model.hpp"

namespace themes::lumen {

inline constexpr double SWEEP_BLACKOUT = 0.105;
inline constexpr double SWEEP_MIN_STEP = 0.041;
inline constexpr double SWEEP_MAX_STEP = 0.066;
inline constexpr double SWEEP_MIN_HOLD = 0.086;
inline constexpr double SWEEP_MAX_HOLD = 0.128;
// Until a sweep has run, and after every reset, the look's finish waits one board flash.
inline constexpr double DEFAULT_CLEAR_TRANSITION = 0.46;

struct ClearSweep {
  double step = 0.0;
  double hold = 0.0;
  std::vector<int> cells;
  std::map<int, double> delays;  // seconds from now, per cleared cell
  // The board flash's delay for a board clear; negative when there is none.
  double flash_delay = -1.0;
  // Seconds from the sweep's start until its light has settled.
  double transition = DEFAULT_CLEAR_TRANSITION;
};

// `notes` of `beat` seconds each; `reward` when the clear emptied the board.
ClearSweep plan_clear_sweep(const board::ClearResult& clear, bool reward, int notes, double beat,
                            bool reduced_motion);

}  // namespace themes::lumen
