#pragma once
// The two voices whose ladder trims were measured by hand before this tool existed. They are
// written into the table as they stand, and the tool must reproduce them before its own
// measurements of the other voices are trusted.

#include <array>

#include "sound/sound_loudness.hpp"

namespace sound_trims {

// By pitch point; columns are 3, 4, 5, 6 and 7 notes (7 stands for 7 to 18).
using FixedRows = std::array<std::array<double, 5>, sound::SoundLoudness::PITCH_POINT_COUNT>;

struct FixedVoice {
  int voice;
  FixedRows rows;
};

inline constexpr std::array<FixedVoice, 2> FIXED_VOICES{{
    {0,
     {{{0.000045, 0.000155, -0.000087, 0.000022, 0.000035},
       {-0.568672, -0.492423, -0.414858, -0.374348, -0.374337},
       {-0.844068, -0.70052, -0.550534, -0.471801, -0.471833},
       {-1.191379, -1.301808, -0.951654, -1.305491, -1.305478},
       {-2.422281, -2.325465, -1.910282, -2.073841, -2.073828},
       {-2.65886, -2.373956, -1.846591, -1.874252, -1.874216}}}},
    {6,
     {{{-0.000127, -0.000037, -0.000051, -0.000049, -0.000037},
       {-0.995232, -0.91837, -0.826318, -0.769789, -0.769778},
       {-1.621343, -1.46821, -1.294406, -1.201793, -1.201861},
       {-2.44883, -2.470241, -2.113733, -2.42586, -2.425847},
       {-4.016151, -3.841732, -3.393284, -3.507478, -3.507466},
       {-4.722302, -4.344971, -3.751056, -3.720798, -3.720861}}}},
}};

// The hand-measured trim for a note count of 3 to 18.
inline double fixed_trim(const FixedRows& rows, int pitch_point, int notes) {
  return rows[static_cast<std::size_t>(pitch_point)][static_cast<std::size_t>(notes < 7 ? notes - 3 : 4)];
}

}  // namespace sound_trims
