// Main-thread costs of diagnostics: one recorded entry (serialise, measure, short lock), one
// heartbeat sample's snapshot, and the start-up summary over two full log files.

#include <benchmark/benchmark.h>

#include "diagnostics/diagnostic_bundle.hpp"
#include "diagnostics/diagnostic_snapshot.hpp"
#include "diagnostics/diagnostic_writer.hpp"

namespace diagnostics {
namespace {

// Files that live in memory and discard writes, so only the formatting is measured.
class NullFiles final : public FileSystem {
 public:
  // Only paths put into logs by hand exist. The write operations report success but add nothing
  // here, so a file written through this class is still absent afterwards.
  bool exists(const std::string& path) override { return logs.count(path) > 0; }
  std::string obstacle(const std::string&) override { return {}; }
  bool create_folders(const std::string&) override { return true; }
  bool remove(const std::string&) override { return true; }
  bool rename_over(const std::string&, const std::string&) override { return true; }
  std::unique_ptr<WritableFile> open_append(const std::string&) override { return nullptr; }
  std::unique_ptr<WritableFile> open_truncate(const std::string&) override { return nullptr; }
  bool replace_whole(const std::string&, std::string_view) override { return true; }
  void remove_stale_temp_files(const std::string&, std::string_view) override {}
  TailRead read_tail(const std::string& path, std::uint64_t limit) override {
    auto found = logs.find(path);
    if (found == logs.end()) return {};
    const std::string& bytes = found->second;
    // Clamps the request to what is there: a limit of 4 on a 10-byte log gives 4 and the text from
    // offset 6, while a limit of 50 gives all 10 bytes.
    const std::size_t count = std::min<std::size_t>(limit, bytes.size());
    // The middle value is the size of the whole log, not of the returned tail, so a caller can
    // tell that the front was cut off.
    return {true, bytes.size(), bytes.substr(bytes.size() - count)};
  }
  std::unique_ptr<ReadableFile> open_read(const std::string&) override { return nullptr; }
  std::unique_ptr<ReplacementFile> open_replacement(const std::string&) override {
    return nullptr;
  }
  std::map<std::string, std::string> logs;
};

class NoArchives final : public ArchiveFactory {
 public:
  std::unique_ptr<ArchiveWriter> make() const override { return nullptr; }
};

// A state with every tray piece alive and shapes of 3, 2 and 4 cells, so the snapshot has nested
// lists to serialise. The mask has 32 of its 64 bits set.
GameState busy_game() {
  GameState state;
  state.board_mask = 0x00FF00FF00FF00FFull;
  state.tray_piece_alive = {true, true, true};
  state.shapes = {{{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {0, 1}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
  state.shell_mode = "play";
  state.director_moves = 42;
  state.memory_bytes = 123456789;
  return state;
}

void BM_RecordCheckpoint(benchmark::State& run) {
  auto files = std::make_shared<NullFiles>();
  DiagnosticWriter writer(files, default_clock());
  writer.configure("/null", "2026-12-31T01:02:03-1", 0);
  // Built once before the loop, so the timing covers handing over a finished snapshot and not
  // making it.
  const Json snapshot = make_snapshot(busy_game()).to_json();
  int count = 0;
  for (auto _ : run) {
    writer.enqueue("checkpoint", "Teil abgelegt", snapshot);
    // Keep the queue from filling so the overflow path is not what is measured.
    if (++count % 100 == 0) writer.run_pass();
  }
}
BENCHMARK(BM_RecordCheckpoint);

void BM_SnapshotForHeartbeat(benchmark::State& run) {
  const GameState state = busy_game();
  for (auto _ : run) {
    // Every iteration does the full way from game state through snapshot and JSON to text; only
    // the state itself is reused.
    benchmark::DoNotOptimize(compact_json(make_snapshot(state).to_json()));
  }
}
BENCHMARK(BM_SnapshotForHeartbeat);

void BM_SummaryOfFullLogs(benchmark::State& run) {
  NullFiles files;
  const std::string line = compact_json(Json{{"ms", 1},
                                             {"session", "S"},
                                             {"type", "heartbeat"},
                                             {"message", "Spielzustand"},
                                             {"state", make_snapshot(busy_game()).to_json()}}) +
                           "\n";
  // Filled with whole lines for as long as the next one still fits, so the log never ends in a
  // broken entry. With a limit of 1000 bytes and lines of 300 it would stop at 900.
  std::string log;
  while (log.size() + line.size() <= DiagnosticWriter::MAX_BYTES) log += line;
  // The keys must begin with the folder given to summarize below, because the lookup compares the
  // whole path.
  files.logs["/d/previous.jsonl"] = log;
  files.logs["/d/current.jsonl"] = log;
  NoArchives archives;
  DiagnosticBundle bundle(files, *default_clock(), archives);
  for (auto _ : run) benchmark::DoNotOptimize(bundle.summarize("/d"));
  // Both logs count as processed, hence twice the size of one.
  run.SetBytesProcessed(static_cast<std::int64_t>(run.iterations()) *
                        static_cast<std::int64_t>(2 * log.size()));
}
BENCHMARK(BM_SummaryOfFullLogs)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace diagnostics
