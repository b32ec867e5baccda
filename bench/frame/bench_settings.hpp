#pragma once
// Settings of the long benchmarks, from the command line (before Google Benchmark's own flags):
//   --memory-seconds=S   length of each memory run (default 60)
//   --idle-seconds=S     CPU measured over this long at rest in a window (default 10)

namespace frame_bench {

struct BenchSettings {
  double memory_seconds = 60;
  double idle_seconds = 10;
};

BenchSettings& bench_settings();

}  // namespace frame_bench
