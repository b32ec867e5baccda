/*
 * Turns combo and line counts into playback ratios (2^(semitones / 12)) and note counts.
 */
#include "sound/routing/clear_pitch.hpp"

#include <algorithm>
#include <cmath>

namespace sound {

double clear_sound_pitch(int combo_level) {
  const double s = std::max(combo_level - 1, 0);
  // Level 25 gives s = 24, 12 semitones and ratio 2.0; both branches meet there.
  const double semitones = s <= 24.0 ? s * 0.5 : 12.0 + 2.0 * (1.0 - std::exp(-(s - 24.0) / 24.0));
  return std::exp2(semitones / 12.0);
}

double pencil_clear_pitch(int combo_level, int lines) {
  const double s = std::max(combo_level - 1, 0);
  // Combo 6 with 3 lines: 3.16 + 3.0 semitones, ratio about 1.43.
  const double combo = 5.0 * (1.0 - std::exp(-s / 5.0));
  const double line = 1.5 * std::clamp(lines - 1, 0, 3);
  return std::exp2((combo + line) / 12.0);
}

int ladder_note_count(int lines, bool board_clear) {
  const int notes = std::clamp(lines, 1, 16) + 2;
  return board_clear ? std::max(notes, BOARD_CLEAR_MIN_NOTES) : notes;
}

}  // namespace sound
