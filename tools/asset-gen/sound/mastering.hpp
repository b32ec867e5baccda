#pragma once
// Turns a rendered recipe into the 16-bit samples of its file: sub-sonic rumble and DC taken
// out, 2 ms fades so the file starts and ends on zero, the level set to the set's target on
// the loudness meter, and a peak check at -1 dBFS.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "dsp.hpp"

namespace asset_gen {

inline constexpr double kPeakLimit = 0.8912509;  // -1 dBFS
inline constexpr double kEdgeFadeSeconds = 0.002;

class MasteringError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws MasteringError when the sound renders as silence or is too short for its fades. The
// peak is left to the caller to judge against kPeakLimit (values beyond full scale are clamped).
std::vector<std::int16_t> master_one_shot(dsp::Buffer sound, double target_db, const std::string& name);

// The ladder: `sound` holds whole chunks of `chunk` samples, one note each. Every chunk gets
// its own fades (so each chunk boundary is a zero sample) and the notes are levelled against
// each other before the whole is set to `target_db`.
std::vector<std::int16_t> master_ladder(dsp::Buffer sound, int chunk, double target_db, const std::string& name);

}  // namespace asset_gen
