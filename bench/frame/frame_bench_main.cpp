/*
 * Sorts the command line in one pass: an argument may run a cold-start child and end the process,
 * set one of the bench's own options, or be kept for Google Benchmark. The options go into one
 * shared settings object, which must be filled before the benchmarks run. An argument that neither
 * side knows ends the program with 1 before any benchmark starts.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "bench_settings.hpp"
#include "cold_start_child.hpp"

namespace frame_bench {
BenchSettings& bench_settings() {
  // Built on the first call and returned by reference, so what main writes is what later callers
  // read.
  static BenchSettings settings;
  return settings;
}
}  // namespace frame_bench

int main(int argc, char** argv) {
  // Our own flags first; the rest goes to Google Benchmark.
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (auto code = frame_bench::run_cold_start_child(arg)) return *code;
    // On another flag's argument this returns false and leaves `out` untouched, so the next flag
    // can be tried.
    auto number = [&](std::string_view flag, double& out) {
      if (!arg.starts_with(flag)) return false;
      out = std::stod(std::string(arg.substr(flag.size())));
      return true;
    };
    auto& settings = frame_bench::bench_settings();
    if (number("--memory-seconds=", settings.memory_seconds)) continue;
    if (number("--idle-seconds=", settings.idle_seconds)) continue;
    double settle = 0, slowest = 0;
    if (number("--settle-frames=", settle)) {
      settings.settle_frames = int(settle);
      continue;
    }
    if (number("--draw-times-slowest=", slowest)) {
      settings.draw_times_slowest = std::max(0, int(slowest));
      continue;
    }
    if (arg.starts_with("--draw-times-frames=")) {
      const std::string range(arg.substr(std::string_view("--draw-times-frames=").size()));
      const std::size_t dash = range.find('-');
      settings.draw_times_from = std::stol(range.substr(0, dash));
      // "120-180" gives 120 and 180; "120" alone gives 120 for both ends.
      settings.draw_times_to =
          dash == std::string::npos ? settings.draw_times_from : std::stol(range.substr(dash + 1));
      continue;
    }
    if (arg.starts_with("--draw-times=")) {
      settings.draw_times = std::string(arg.substr(std::string_view("--draw-times=").size()));
      continue;
    }
    if (arg.starts_with("--gl-calls=")) {
      settings.gl_calls = std::string(arg.substr(std::string_view("--gl-calls=").size()));
      continue;
    }
    if (arg.starts_with("--hide=")) {
      std::string_view names = arg.substr(std::string_view("--hide=").size());
      while (!names.empty()) {
        // Capping at the size lets the last name, which has no comma, empty the view and end the
        // loop. "a,,b" adds a and b; repeated flags append.
        const std::size_t comma = std::min(names.find(','), names.size());
        if (comma > 0) settings.hide.emplace_back(names.substr(0, comma));
        names.remove_prefix(std::min(comma + 1, names.size()));
      }
      continue;
    }
    if (arg.starts_with("--frame-log=")) {
      settings.frame_log = std::string(arg.substr(std::string_view("--frame-log=").size()));
      continue;
    }
    rest.push_back(argv[i]);
  }
  int count = int(rest.size());
  // Initialize takes out the flags it knows and lowers `count`, so a mistyped flag of ours is
  // reported below.
  benchmark::Initialize(&count, rest.data());
  if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
