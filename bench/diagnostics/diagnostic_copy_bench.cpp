// The report archive's copy to a place of the player's choice, on the main thread: streamed in
// chunks into a temporary file, synced and renamed. Measured for the largest archive an export
// writes (about 1.07 MB) and for a 3 MiB file.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "diagnostics/export/diagnostic_copy.hpp"
#include "engine/os/files.hpp"

namespace diagnostics {
namespace {

namespace fs = std::filesystem;

void BM_DiagnosticCopy(benchmark::State& run) {
  std::string pattern = (fs::temp_directory_path() / "plinvor-copy-bench-XXXXXX").string();
  const char* made = ::mkdtemp(pattern.data());
  if (made == nullptr) {
    run.SkipWithError("no temporary folder");
    return;
  }
  const fs::path folder = made;
  const std::string source = (folder / "Plinvor-Diagnose.zip").string();
  const std::string destination = (folder / "Kopie.zip").string();
  std::string bytes(static_cast<std::size_t>(run.range(0)), '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 131);
  if (!engine::write_file_atomic(source, bytes).ok) {
    run.SkipWithError("cannot write the source");
    return;
  }
  FileSystem& files = *local_file_system();
  for (auto _ : run) {
    if (write_diagnostic_copy(files, source, destination) != DiagnosticCopyResult::Copied) {
      run.SkipWithError("copy failed");
      break;
    }
  }
  run.SetBytesProcessed(static_cast<std::int64_t>(run.iterations()) * run.range(0));
  std::error_code ec;
  fs::remove_all(folder, ec);
}
BENCHMARK(BM_DiagnosticCopy)
    ->Arg(1070000)
    ->Arg(3 << 20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace diagnostics
