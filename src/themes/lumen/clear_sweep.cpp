/*
 * Turns a finished clear into a timetable: one step length comes from the length of the sound,
 * each cell on the board gets a delay from its place in its line, and the last lit cell or the
 * flash decides how long the look stays.
 */
#include "themes/lumen/clear_sweep.hpp"

#include <algorithm>
#include <cmath>

#include "themes/lumen/light_rules.hpp"

namespace themes::lumen {

ClearSweep plan_clear_sweep(const board::ClearResult& clear, bool reward, int notes, double beat,
                            bool reduced_motion) {
  ClearSweep sweep;
  double raw = double(notes) * beat / 8.0;
  // std::clamp hands a NaN through unchanged, so a non-finite length takes the shortest step
  // instead. Four notes of 0.1 s give a step of 0.05 s.
  if (!std::isfinite(raw)) raw = SWEEP_MIN_STEP;
  sweep.step = std::clamp(raw, SWEEP_MIN_STEP, SWEEP_MAX_STEP);
  sweep.hold = std::clamp(1.95 * sweep.step, SWEEP_MIN_HOLD, SWEEP_MAX_HOLD);
  const auto holds = [](const std::vector<int>& lines, int line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  for (int index : clear.indices) {
    if (index < 0 || index >= 64) continue;
    const int row = index / 8;
    const int column = index % 8;
    const bool in_row = holds(clear.rows, row);
    const bool in_column = holds(clear.columns, column);
    int distance = reward || in_row ? column : row;
    // Where a cleared row and column cross, the sweep that arrives first sets the delay: index 19
    // is row 2, column 3, so its distance is 2.
    if (!reward && in_row && in_column) distance = std::min(row, column);
    sweep.cells.push_back(index);
    sweep.delays[index] =
        reduced_motion ? SWEEP_BLACKOUT : SWEEP_BLACKOUT + double(distance) * sweep.step;
  }
  const double flash_delay = SWEEP_BLACKOUT + 4.0 * sweep.step;
  // The farthest cell of an 8-cell line starts seven steps in and still needs its full hold.
  const double sweep_end =
      reduced_motion ? SWEEP_BLACKOUT + sweep.hold : SWEEP_BLACKOUT + 7.0 * sweep.step + sweep.hold;
  if (reward) {
    sweep.flash_delay = reduced_motion ? SWEEP_BLACKOUT : flash_delay;
    // Four steps also under reduced motion, so the look never leaves before the flash is over.
    sweep.transition = std::max(sweep_end, flash_delay + FLASH_DURATION);
  } else {
    sweep.transition = sweep_end;
  }
  return sweep;
}

}  // namespace themes::lumen
