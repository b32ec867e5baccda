/*
 * Turns a voice number into decibel trims, clamping out-of-range arguments to the tables; the
 * ladder trim also blends two neighbouring pitch rows.
 */
#include "sound/sound_loudness.hpp"

#include <algorithm>
#include <cmath>

#include "sound/voice_constants.hpp"

namespace sound {

double SoundLoudness::pickup_db(int concept_id) {
  return PICKUP_DB[static_cast<std::size_t>(clamp_voice(concept_id))];
}

double SoundLoudness::home_db(int concept_id) {
  return HOME_DB[static_cast<std::size_t>(clamp_voice(concept_id))];
}

double SoundLoudness::ladder_db(int concept_id, double pitch, int notes) {
  // NaN is replaced first because std::clamp would let it through into the logarithm and the
  // result.
  const double p = std::clamp(std::isnan(pitch) ? PITCH_POINTS.front() : pitch,
                              PITCH_POINTS.front(), PITCH_POINTS.back());
  // A pitch on an inner point belongs to the segment below it.
  std::size_t s = 0;
  while (s + 2 < PITCH_POINTS.size() && p > PITCH_POINTS[s + 1]) ++s;
  // Pitch 2.0 lies between 1.8 and 2.25, so s is 3 and m about 0.47.
  const double m = (std::log(p) - std::log(PITCH_POINTS[s])) /
                   (std::log(PITCH_POINTS[s + 1]) - std::log(PITCH_POINTS[s]));
  const VoiceTrims& rows = PITCH_TRIMS[static_cast<std::size_t>(clamp_voice(concept_id))];
  // Twenty notes count as 18 and read column 15.
  const auto c = static_cast<std::size_t>(std::clamp(notes, MIN_TRIM_NOTES, MAX_TRIM_NOTES) -
                                          MIN_TRIM_NOTES);
  return rows[s][c] + (rows[s + 1][c] - rows[s][c]) * m;
}

}  // namespace sound
