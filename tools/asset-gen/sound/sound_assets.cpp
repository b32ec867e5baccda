/*
 * Renders each catalog entry, masters it towards its set's target loudness, encodes it as WAV and
 * measures the resulting 16-bit samples. Peak and length are checked on those samples, so the
 * limits apply to what is stored. Mastering errors and broken limits are collected as problems, so
 * one run can report several files.
 */
#include "sound_assets.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "sound/loudness_meter.hpp"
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
                ? master_ladder(std::move(sound), kLadderChunkSamples, set_target_db(*entry.set), path)
                : master_one_shot(std::move(sound), set_target_db(*entry.set), path);
    } catch (const MasteringError& e) {
      // A file that fails mastering gets a problem but no asset; the loop goes on to the next
      // entry.
      result.problems.push_back(e.what());
      continue;
    }
    int peak = 0;
    // Widened to int because -32768 has no positive 16-bit counterpart; the peak can reach 32768,
    // which is 0 dBFS.
    for (std::int16_t v : pcm) peak = std::max(peak, std::abs(static_cast<int>(v)));
    // Silence counts as peak 1, about -90.3 dBFS, to keep log10 finite.
    SoundAsset& asset = result.files.emplace_back(SoundAsset{.path = path,
                      .bytes = encode_wav_pcm16_mono(pcm, kSampleRate),
                      .set = std::string(entry.set->name),
                      .seconds = static_cast<double>(pcm.size()) / kSampleRate,
                      .peak_dbfs = 20.0 * std::log10(std::max(peak, 1) / 32768.0),
                      .loudness_db = sound::a_weighted_loudness_db(pcm, kSampleRate),
                      .target_db = set_target_db(*entry.set)});
    // Files over a limit stay in the asset list too.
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
