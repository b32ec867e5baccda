// Main-thread costs of the round uploader on a real folder: a game over's record stored into a
// full outbox (write, sync, rename, dropping the oldest), the start-up enable that lists a full
// outbox, and the once-per-installation migration of a legacy file of 500 rounds.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "diagnostics/uploads/outbox.hpp"
#include "diagnostics/uploads/round_upload.hpp"
#include "engine/core/scene_tree.hpp"

namespace diagnostics::uploads {
namespace {

namespace fs = std::filesystem;

// Owns a temporary folder for the length of one benchmark. The process id in the name keeps two
// runs at the same time apart, and the constructor clears what an earlier process with the same id
// may have left.
class BenchFolder {
 public:
  BenchFolder() : path_(fs::temp_directory_path() / ("plinvor-upload-bench-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~BenchFolder() {
    // The overload with an error code does not throw for file system errors; an exception leaving
    // a destructor would end the program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

UploadServices services(const fs::path& user) {
  UploadServices s;
  s.user_data_folder = user;
  return s;
}

void fill_outbox(const fs::path& user, std::size_t count) {
  Outbox box(user / RoundUpload::QUEUE_PATH);
  for (std::size_t i = 0; i < count; ++i) {
    // Room for 32 digits and the terminator. The index is written as zero-padded hexadecimal, so
    // 255 becomes thirty zeros and "ff", and each record gets its own id.
    char id[33];
    std::snprintf(id, sizeof id, "%032zx", i);
    (void)box.store(id, R"({"generator":"neu","moves":12,"score":480})", false);
  }
}

void BM_StoreIntoAFullOutbox(benchmark::State& run) {
  BenchFolder folder;
  // The outbox is filled to its limit before the uploader exists, so the very first enqueue
  // already meets a full one.
  fill_outbox(folder.path(), OUTBOX_RECORD_LIMIT);
  RoundUpload uploader(services(folder.path()));
  // Set before enabling, so that the start-up work does not include a migration.
  uploader.set_migrate_legacy(false);
  uploader.set_enabled(true);
  for (auto _ : run) {
    engine::Json round = {{"generator", "neu"}, {"moves", 31}, {"score", 1250}, {"max_combo", 4},
                          {"lines", 12}, {"qualified_board_clears", 1}};
    uploader.enqueue(round);
  }
}
BENCHMARK(BM_StoreIntoAFullOutbox)->Unit(benchmark::kMillisecond);

void BM_StartUpEnableOfAFullOutbox(benchmark::State& run) {
  BenchFolder folder;
  fill_outbox(folder.path(), OUTBOX_RECORD_LIMIT);
  engine::SceneTree tree;
  for (auto _ : run) {
    auto node = std::make_unique<RoundUpload>(services(folder.path()));
    // The endpoint lies on the local machine, so the benchmark does not depend on an outside
    // server.
    node->set_endpoint("https://127.0.0.1:9/plinvor-rounds.php");
    node->set_migrate_legacy(false);
    RoundUpload* uploader = tree.get_root()->add_child(std::move(node));
    uploader->set_enabled(true);
    benchmark::DoNotOptimize(uploader->pending().size());
    // Taking the node out of the tree is not timed. It has to happen in every pass so that the
    // next uploader starts alone.
    run.PauseTiming();
    tree.get_root()->remove_child(uploader);
    run.ResumeTiming();
  }
}
BENCHMARK(BM_StartUpEnableOfAFullOutbox)->Unit(benchmark::kMillisecond);

void BM_MigrateALegacyFileOf500Rounds(benchmark::State& run) {
  BenchFolder folder;
  std::string legacy = "[";
  for (int i = 0; i < 500; ++i) {
    // A comma goes before every round but the first, which keeps the text a valid JSON array.
    legacy += (i ? "," : "");
    legacy += R"({"generator":"bisherig","moves":20,"score":900,"max_combo":3,"lines":9,"qualified_board_clears":0})";
  }
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the loop starts.
  std::ofstream(folder.path() / RoundUpload::LEGACY_PATH) << legacy << "]";
  for (auto _ : run) {
    run.PauseTiming();
    // Clears the paths left by the pass before, outside the timing. On the first pass they do not
    // exist, which neither call treats as an error.
    fs::remove_all(folder.path() / RoundUpload::QUEUE_PATH);
    fs::remove(folder.path() / RoundUpload::LEGACY_DONE);
    RoundUpload uploader(services(folder.path()));
    run.ResumeTiming();
    uploader.set_enabled(true);
  }
}
BENCHMARK(BM_MigrateALegacyFileOf500Rounds)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace diagnostics::uploads
