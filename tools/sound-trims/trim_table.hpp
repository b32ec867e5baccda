#pragma once
// The whole ladder trim table: measured for every voice, the hand-measured voices taken as
// they stand; its form checks; and the C++ source it is committed as.

#include <array>
#include <string>
#include <vector>

#include "sound/sound_loudness.hpp"

namespace sound_trims {

using TrimTable = std::array<sound::SoundLoudness::VoiceTrims, sound::VOICE_COUNT>;

struct MeasuredTable {
  TrimTable measured{};  // every voice, as the meter reads it
  TrimTable committed{};  // what is written: hand-measured voices as they stand, the rest in form
  double largest_fixed_difference = 0;  // measured against hand-measured, in dB
  std::array<double, sound::VOICE_COUNT> fixed_difference{};  // the same, per hand-measured voice
  std::vector<std::string> adjustments;  // what keep_form moved
};

// Renders every voice's ladder and measures every pitch point and note count.
MeasuredTable measure_table();

// Holds the measured voices to the table's form where the meter's own error (a few hundredths
// of a dB) carries a reading past it: into the trim range, and a 6-note trim to within 0.002 dB
// of the 7-note trim. Returns one line per value moved, with how far.
std::vector<std::string> keep_form(TrimTable& table);

// The rules the table keeps; each broken rule is one line of text.
std::vector<std::string> form_problems(const TrimTable& table);

// The generated source file that defines SoundLoudness::PITCH_TRIMS.
std::string table_source(const TrimTable& table);

}  // namespace sound_trims
