// Measures the ladder trims of every voice and writes them as the source of
// SoundLoudness::PITCH_TRIMS. First it must reproduce the hand-measured voices.
//
//   sound-trims --out FILE     write the table
//   sound-trims --check FILE   fail unless FILE is exactly what a run writes

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "fixed_trims.hpp"
#include "trim_table.hpp"

namespace {

constexpr double REPRODUCTION_LIMIT_DB = 0.1;

int usage() {
  std::fputs("usage: sound-trims --out FILE | --check FILE\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return usage();
  const std::string mode = argv[1];
  const std::string path = argv[2];
  if (mode != "--out" && mode != "--check") return usage();

  const sound_trims::MeasuredTable table = sound_trims::measure_table();
  std::printf("hand-measured voices reproduced to %.4f dB (limit %.1f)\n",
              table.largest_fixed_difference, REPRODUCTION_LIMIT_DB);
  for (const sound_trims::FixedVoice& fixed : sound_trims::FIXED_VOICES) {
    std::printf("  voice %d: largest difference %.4f dB\n", fixed.voice,
                table.fixed_difference[static_cast<std::size_t>(fixed.voice)]);
  }
  bool ok = table.largest_fixed_difference <= REPRODUCTION_LIMIT_DB;
  for (const std::string& moved : table.adjustments) {
    std::printf("kept in form: %s\n", moved.c_str());
  }
  for (const std::string& problem : sound_trims::form_problems(table.committed)) {
    std::fprintf(stderr, "sound-trims: %s\n", problem.c_str());
    ok = false;
  }
  const std::string source = sound_trims::table_source(table.committed);

  if (mode == "--out") {
    std::ofstream out(path, std::ios::binary);
    out << source;
    if (!out) {
      std::fprintf(stderr, "sound-trims: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("wrote %s\n", path.c_str());
  } else {
    std::ifstream in(path, std::ios::binary);
    std::stringstream committed;
    committed << in.rdbuf();
    if (committed.str() != source) {
      std::fprintf(stderr, "sound-trims: %s is not what the tool writes; rerun it with --out\n",
                   path.c_str());
      ok = false;
    } else {
      std::printf("%s is up to date\n", path.c_str());
    }
  }
  return ok ? 0 : 1;
}
