// plinvor-asset-gen: renders the game's generated assets into a resource root, with a SHA-256
// manifest of what it wrote. Usage: plinvor-asset-gen [--report] OUTPUT_ROOT

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "asset_output.hpp"
#include "sound/sound_assets.hpp"

namespace {

void print_sound_report(const std::vector<asset_gen::SoundAsset>& sounds) {
  std::printf("%-7s %-64s %7s %10s %12s %8s %10s\n", "set", "file", "ms", "peak dBFS", "loudness dB", "target",
              "deviation");
  for (const auto& s : sounds) {
    std::printf("%-7s %-64s %7.1f %10.2f %12.2f %8.2f %+10.2f\n", s.set.c_str(), s.path.c_str(), s.seconds * 1000.0,
                s.peak_dbfs, s.loudness_db, s.target_db, s.loudness_db - s.target_db);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool report = false;
  std::string root;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--report") {
      report = true;
    } else if (root.empty() && !arg.starts_with("--")) {
      root = arg;
    } else {
      root.clear();
      break;
    }
  }
  if (root.empty()) {
    std::fputs("usage: plinvor-asset-gen [--report] OUTPUT_ROOT\n", stderr);
    return 2;
  }
  try {
    const asset_gen::SoundAssets sounds = asset_gen::generate_sound_assets();
    if (report) print_sound_report(sounds.files);
    for (const std::string& problem : sounds.problems) std::fprintf(stderr, "plinvor-asset-gen: %s\n", problem.c_str());
    if (!sounds.problems.empty()) return 1;
    std::vector<asset_gen::GeneratedFile> files;
    for (const auto& sound : sounds.files) files.push_back({sound.path, sound.bytes});
    if (const std::string error = asset_gen::write_generated_files(root, files); !error.empty()) {
      std::fprintf(stderr, "plinvor-asset-gen: %s\n", error.c_str());
      return 1;
    }
    std::printf("plinvor-asset-gen: %zu files under %s\n", files.size(), root.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "plinvor-asset-gen: %s\n", e.what());
    return 1;
  }
  return 0;
}
