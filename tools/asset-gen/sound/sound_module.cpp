/*
 * Renders the sound family, prints its measurements on request and writes each file through the
 * generator's context. The catalog's paths become the asset specs, and generate_sounds finds the
 * spec of each rendered sound by comparing paths, so both sides have to spell a path alike.
 * Nothing is written once rendering has reported a problem.
 */
#include "sound/sound_module.hpp"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "core/gen_context.hpp"
#include "sound_assets.hpp"
#include "sound_catalog.hpp"

namespace assetgen {
namespace {

void print_report(const std::vector<asset_gen::SoundAsset>& sounds) {
  // One table, printed whole, while other modules may be printing too.
  static std::mutex print_mutex;
  std::lock_guard lock(print_mutex);
  std::printf("%-7s %-64s %7s %10s %12s %8s %10s\n", "set", "file", "ms", "peak dBFS", "loudness dB",
              "target", "deviation");
  for (const auto& s : sounds) {
    // The deviation is loudness minus target, so a plus sign means too loud: -11.5 dB against -12
    // prints +0.50.
    std::printf("%-7s %-64s %7.1f %10.2f %12.2f %8.2f %+10.2f\n", s.set.c_str(), s.path.c_str(),
                s.seconds * 1000.0, s.peak_dbfs, s.loudness_db, s.target_db, s.loudness_db - s.target_db);
  }
}

}  // namespace

std::span<const AssetSpec> sound_assets() {
  // Static, like the specs built from it, because the returned span has to stay valid after the
  // call.
  static const std::vector<std::string> paths = [] {
    std::vector<std::string> out;
    for (const asset_gen::SoundEntry& entry : asset_gen::sound_catalog()) out.push_back(entry.path());
    return out;
  }();
  static const std::vector<AssetSpec> specs = [] {
    std::vector<AssetSpec> out;
    for (const std::string& path : paths) out.push_back({path, AssetKind::Wav});
    return out;
  }();
  return specs;
}

bool generate_sounds(const GenContext& context) {
  const asset_gen::SoundAssets sounds = asset_gen::generate_sound_assets();
  if (context.report()) print_report(sounds.files);
  // Each problem goes to the context before the return, so one run names them all.
  for (const std::string& problem : sounds.problems) context.fail(problem);
  if (!sounds.problems.empty()) return false;
  const auto specs = sound_assets();
  bool ok = true;
  for (const asset_gen::SoundAsset& sound : sounds.files) {
    const AssetSpec* spec = nullptr;
    for (const AssetSpec& candidate : specs)
      if (candidate.path == sound.path) spec = &candidate;
    if (spec == nullptr) return context.fail(sound.path + ": not in the sound catalog");
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(sound.bytes.data());
    // The write stands left of &&, so one failed file does not keep the later ones from being
    // written.
    ok = context.write_file(*spec, {bytes, sound.bytes.size()}) && ok;
  }
  return ok;
}

}  // namespace assetgen
