#pragma once
// Entry of the sound family of the asset generator: renders every recorded-style sound file
// of the looks, ready to be written under the resource root.

#include <cstdint>
#include <string>
#include <vector>

namespace asset_gen {

struct SoundAsset {
  std::string path;   // resource path, e.g. "themes/lumen/audio/pop_place.wav"
  std::string bytes;  // the whole WAV file
  // Measured on the stored samples, for the generator's report.
  std::string set;
  double seconds = 0.0;
  double peak_dbfs = 0.0;
  double loudness_db = 0.0;
  double target_db = 0.0;
};

struct SoundAssets {
  std::vector<SoundAsset> files;
  // Files that break a limit (a peak above -1 dBFS at the target loudness, a silent render,
  // a length beyond the role's bound); the generator fails when there is any.
  std::vector<std::string> problems;
};

SoundAssets generate_sound_assets();

}  // namespace asset_gen
