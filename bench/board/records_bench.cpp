// Loading the records file: the ordinary file, and one swollen by a tool or damage to hundreds of
// thousands of runs, which must still load (and then save back small) in bounded time.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "board/records.hpp"

namespace board {
namespace {

std::filesystem::path records_with_runs(int runs) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("plinvor-records-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto path = folder / ("runs-" + std::to_string(runs) + ".cfg");
  std::ofstream out(path, std::ios::binary);
  out << "[records]\nhigh_score = 987654\nruns = [";
  for (int i = 0; i < runs; ++i) {
    out << (i > 0 ? ", " : "") << "{ combo = " << i % 40 << ", score = " << 987654 - i << " }";
  }
  out << "]\n[settings]\nmuted = false\n";
  return path;
}

void BM_LoadRecords(benchmark::State& state) {
  const auto path = records_with_runs(static_cast<int>(state.range(0)));
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  for (auto _ : state) {
    RecordsFile file(path);
    benchmark::DoNotOptimize(file.load_records());
  }
  std::filesystem::remove_all(path.parent_path());
}
BENCHMARK(BM_LoadRecords)->Arg(10)->Arg(300000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace board

BENCHMARK_MAIN();
