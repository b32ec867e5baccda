#include "sound_assets.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "loudness_meter.hpp"
#include "mastering.hpp"
#include "sound_catalog.hpp"
#include "wav_writer.hpp"

namespace asset_gen {

SoundAssets generate_sound_assets() {
  SoundAssets result;
  for (const SoundEntry& entry : sound_catalog()) {
    const std::string path = entry.path();
    dsp::Buffer sound = entry.recipe.render();
    std::vector<std::int16_t> pcm;
    try {
      pcm = entry.recipe.role == SoundRole::Ladder
                ? master_ladder(std::move(sound), kLadderChunkSamples, entry.set->target_db, path)
                : master_one_shot(std::move(sound), entry.set->target_db, path);
    } catch (const MasteringError& e) {
      result.problems.push_back(e.what());
      continue;
    }
    std::vector<double> stored(pcm.size());
    int peak = 0;
    for (std::size_t i = 0; i < pcm.size(); ++i) {
      stored[i] = pcm[i] / 32768.0;
      peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
    }
    SoundAsset& asset = result.files.emplace_back(SoundAsset{.path = path,
                      .bytes = encode_wav_pcm16_mono(pcm, kSampleRate),
                      .set = std::string(entry.set->name),
                      .seconds = static_cast<double>(pcm.size()) / kSampleRate,
                      .peak_dbfs = 20.0 * std::log10(std::max(peak, 1) / 32768.0),
                      .loudness_db = a_weighted_loudness_db(stored, kSampleRate),
                      .target_db = entry.set->target_db});
    if (asset.peak_dbfs > 20.0 * std::log10(kPeakLimit)) {
      result.problems.push_back(path + ": peaks at " + std::to_string(asset.peak_dbfs) +
                                " dBFS at its target loudness");
    }
    if (asset.seconds > max_seconds(entry.recipe.role) + 1e-9) {
      result.problems.push_back(path + ": lasts " + std::to_string(asset.seconds) + " s, longer than its role allows");
    }
  }
  return result;
}

}  // namespace asset_gen
