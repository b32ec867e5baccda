#pragma once
// The clear sound's numbers: the ladder's combo pitch, the pencil eraser's pitch and the
// ladder phrase's note count.

namespace sound {

inline constexpr double BOARD_CLEAR_PITCH = 1.35;
inline constexpr int BOARD_CLEAR_MIN_NOTES = 7;

// A quarter tone per combo step up to 12 semitones, then easing towards 14.
double clear_sound_pitch(int combo_level);
// The eraser foley rises with the combo (towards 5 semitones) and the lines (1.5 each, at most 3).
double pencil_clear_pitch(int combo_level, int lines);
// lines + 2 for 1 to 16 lines; a board clear plays at least BOARD_CLEAR_MIN_NOTES.
int ladder_note_count(int lines, bool board_clear);

}  // namespace sound
