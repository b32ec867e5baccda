#pragma once
// Loudness corrections of the twelve voices, measured offline and fixed here: linear gains the
// synthesiser multiplies into each event and each ladder note, and decibel trims the players
// add where a synthesised sample is played at a pitch other than its own.

#include <array>

#include "sound/sound_events.hpp"

namespace sound {

struct SoundLoudness {
  static constexpr int PITCH_POINT_COUNT = 6;
  static constexpr int MIN_TRIM_NOTES = 3;
  static constexpr int MAX_TRIM_NOTES = 18;
  static constexpr int TRIM_COLUMNS = MAX_TRIM_NOTES - MIN_TRIM_NOTES + 1;

  using TrimRow = std::array<double, TRIM_COLUMNS>;
  using VoiceTrims = std::array<TrimRow, PITCH_POINT_COUNT>;

  // By voice, then event index. They balance the voices' A-weighted attack loudness; the ladder
  // takes LADDER_GAINS instead.
  static constexpr std::array<std::array<double, EVENT_COUNT>, VOICE_COUNT> EVENT_GAINS{{
      {0.961646, 0.955716, 0.943706, 1.0, 0.864308, 0.945337, 1.0},
      {0.759064, 0.5631, 0.636792, 0.762483, 0.745353, 0.771552, 1.0},
      {0.637335, 0.613108, 0.61323, 0.675187, 0.580027, 0.665834, 1.0},
      {1.008293, 1.0, 1.0, 1.071217, 0.908568, 1.03331, 1.0},
      {1.273275, 1.587543, 1.435039, 1.432832, 1.042553, 1.327527, 1.0},
      {0.893152, 0.87965, 0.821069, 0.919773, 0.819143, 0.904917, 1.0},
      {1.051074, 1.304786, 1.169226, 1.188818, 0.863522, 1.141048, 1.0},
      {0.91154, 0.827554, 0.847491, 0.932715, 0.817587, 0.899537, 1.0},
      {1.009139, 1.054828, 1.049122, 1.111414, 0.892064, 1.06602, 1.0},
      {0.891438, 1.215621, 1.025476, 0.95844, 0.812509, 0.932987, 1.0},
      {1.072587, 1.309376, 1.162617, 1.171918, 0.928941, 1.091081, 1.0},
      {1.190541, 1.581961, 1.372669, 1.337601, 1.002744, 1.229687, 1.0},
  }};

  // By voice, then ladder note (0 is the first and lowest).
  static constexpr std::array<std::array<double, LADDER_NOTE_COUNT>, VOICE_COUNT> LADDER_GAINS{{
      {0.95916, 0.917884, 0.946757, 0.959296, 0.996031, 0.984372, 0.929535, 0.897142, 0.875051,
       0.832065, 0.796277, 0.777466, 0.788703, 0.78162, 0.759559, 0.75019, 0.735115, 0.724165},
      {0.616976, 0.625835, 0.680684, 0.717202, 0.775205, 0.791081, 0.77615, 0.759931, 0.75292,
       0.795738, 0.807687, 0.798691, 0.795874, 0.792412, 0.791986, 0.793211, 0.797883, 0.806427},
      {0.664952, 0.629818, 0.649785, 0.661965, 0.691862, 0.685782, 0.652591, 0.624392, 0.612312,
       0.591849, 0.576008, 0.564825, 0.562156, 0.555329, 0.549224, 0.547287, 0.544882, 0.544648},
      {1.060463, 1.0, 1.025733, 1.04055, 1.077863, 1.066665, 1.006509, 0.957425, 0.934739,
       0.901782, 0.870397, 0.846129, 0.846906, 0.831328, 0.812958, 0.805004, 0.839751, 0.847574},
      {1.617792, 1.455587, 1.43458, 1.411949, 1.42547, 1.389006, 1.274355, 1.176043, 1.132586,
       1.055989, 0.989955, 0.934655, 0.911625, 0.869677, 0.839564, 0.835705, 0.817524, 0.794483},
      {0.858371, 0.829274, 0.867192, 0.891929, 0.932518, 0.928044, 0.89238, 0.862164, 0.845671,
       0.814407, 0.851727, 0.849514, 0.835533, 0.813116, 0.797385, 0.793791, 0.784205, 0.775612},
      {1.381089, 1.23265, 1.213187, 1.197597, 1.209681, 1.179008, 1.080668, 0.998312, 0.960687,
       0.895066, 0.837796, 0.79058, 0.770482, 0.734325, 0.706225, 0.696357, 0.675019, 0.657468},
      {0.858402, 0.833953, 0.870494, 0.891304, 0.93725, 0.93123, 0.901787, 0.872459, 0.854081,
       0.825072, 0.800915, 0.782981, 0.775206, 0.802656, 0.807488, 0.802447, 0.79568, 0.792218},
      {1.096521, 1.035402, 1.065474, 1.074869, 1.116281, 1.102118, 1.027588, 0.965243, 0.94129,
       0.906179, 0.864329, 0.820044, 0.806314, 0.786622, 0.805054, 0.784251, 0.764934, 0.750347},
      {1.123824, 1.00956, 1.0, 1.0, 1.0, 0.97931, 0.904116, 0.834107, 0.808536, 0.758578,
       0.71652, 0.674993, 0.662764, 0.637169, 0.609438, 0.605209, 0.586709, 0.573029},
      {1.0, 1.16287, 1.153604, 1.144928, 1.165541, 1.141554, 1.057412, 0.987013, 0.956096,
       0.901077, 0.856036, 0.819564, 0.804201, 0.777732, 0.756119, 0.746865, 0.732888, 0.722176},
      {1.531586, 1.3619, 1.335176, 1.313321, 1.324421, 1.291543, 1.184806, 1.09394, 1.054287,
       0.982976, 0.923772, 0.874827, 0.853703, 0.816914, 0.787056, 0.774116, 0.752802, 0.736022},
  }};

  // Trim in dB of the pickup sound, "place" played at pitch 0.68, by voice.
  static constexpr std::array<double, VOICE_COUNT> PICKUP_DB{
      1.416528, 0.917681, 1.944845, 1.493569, 1.922432, 0.393978,
      2.416152, 1.431674, 1.592816, 3.245026, 2.388843, 2.600011};
  // Trim in dB of the home start impact, "place" played at pitch 1.10, by voice.
  static constexpr std::array<double, VOICE_COUNT> HOME_DB{
      -0.248878, -0.125058, -0.371762, -0.268862, -0.39213, 0.002081,
      -0.4813,   -0.258402, -0.304251, -0.637899, -0.461109, -0.513615};

  // The playback pitches at which the ladder trims are measured.
  static constexpr std::array<double, PITCH_POINT_COUNT> PITCH_POINTS{1.0, 1.25, 1.5,
                                                                      1.8, 2.25, 3.05};

  // Trim in dB of a ladder phrase: by voice, pitch point and note count (column = count - 3).
  static const std::array<VoiceTrims, VOICE_COUNT> PITCH_TRIMS;

  static double pickup_db(int concept_id);
  static double home_db(int concept_id);
  // Interpolated along the logarithm of the pitch; every input is clamped to the table.
  static double ladder_db(int concept_id, double pitch, int notes);
};

}  // namespace sound
