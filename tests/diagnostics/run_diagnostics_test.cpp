/*
 * Runs the RunDiagnostics node inside a real SceneTree and checks what its session leaves behind.
 * Adding the node to the tree opens the session, frames drive the sampling, and removing the node
 * or calling shutdown closes it. The first test uses fakes for the files, clock and writer thread;
 * the other two work in a temporary folder on disk. The active-session.json marker links them: a
 * clean close removes it, and one left behind tells the next run that the previous one ended
 * uncleanly.
 */
#include "diagnostics/run_diagnostics.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/core/thread.hpp"
#include "fakes.hpp"

namespace diagnostics {
namespace {

using namespace diagnostics::testing;

class FakeGame final : public GameStateSource {
 public:
  GameState diagnostic_game_state() const override {
    GameState state;
    state.paused = paused;
    return state;
  }
  bool paused = false;
};

// A missing file reads as an empty string, so the searches for log entries then fail rather than
// throw.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The process id and test name keep test processes running side by side apart. The folder is wiped
// but not created, which leaves that to the session. It must be built inside a running test,
// because current_test_info() is null elsewhere.
class TempFolder {
 public:
  TempFolder() {
    path_ = std::filesystem::temp_directory_path() /
            ("plinvor-diag-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

TEST(RunDiagnosticsNode, SamplesWhileTheTreeIsPaused) {
  auto files = std::make_shared<MemoryFileSystem>();
  auto clock = std::make_shared<FakeClock>();
  auto events = std::make_shared<EventLog>();
  // The deferred thread runs its body only at join, so the writer's lines appear once the session
  // closes; the log is therefore read after remove_child.
  SessionServices services{files,
                           clock,
                           std::make_shared<FakePlatform>(),
                           std::make_shared<FakeArchives>(),
                           std::make_shared<FakeLogHooks>(events),
                           [events] { return std::make_unique<DeferredThread>(events, false); }};
  FakeGame game;
  engine::SceneTree tree;
  auto* node =
      tree.get_root()->add_child(std::make_unique<RunDiagnostics>("/user", &game, services));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->get_name(), "LocalFreezeDiagnostics");
  EXPECT_TRUE(node->session().ready_to_write());

  tree.set_paused(true);
  game.paused = true;
  for (int frame = 0; frame < 10; ++frame) {
    // The clock counts milliseconds and the frame takes seconds, so both move by the same step:
    // ten frames make 3000 ms, in which one heartbeat is expected.
    clock->advance(300);
    tree.process_frame(0.3);
  }
  tree.get_root()->remove_child(node);  // leaving the tree closes the session

  int heartbeats = 0;
  for (const Json& line : files->lines("/user/marlune-diagnostics/current.jsonl")) {
    if (line.value("type", "") != "heartbeat") continue;
    ++heartbeats;
    EXPECT_EQ(line["state"]["paused"], true);
  }
  EXPECT_EQ(heartbeats, 1);
  EXPECT_FALSE(files->get("/user/marlune-diagnostics/active-session.json").has_value());
}

TEST(RunDiagnosticsNode, RunsOnThePlatformAndCapturesEngineWarnings) {
  TempFolder user;
  FakeGame game;
  const auto folder = user.path() / "marlune-diagnostics";
  {
    // The inner scope destroys the tree before the log is read below.
    engine::SceneTree tree;
    auto* node =
        tree.get_root()->add_child(std::make_unique<RunDiagnostics>(user.path().string(), &game));
    ASSERT_TRUE(node->session().ready_to_write());
    EXPECT_TRUE(std::filesystem::exists(folder / "active-session.json"));
    // Raised after the node has joined the tree, since the session can only capture warnings while
    // it is open.
    engine::push_warning("save failed", "Speichern fehlgeschlagen");
    tree.process_frame(0.016);
    const DiagnosticExportResult report = node->export_report();
    EXPECT_TRUE(report.saved);
    EXPECT_TRUE(report.zip_saved);
    EXPECT_TRUE(std::filesystem::exists(report.zip_path));
    tree.get_root()->remove_child(node);
  }
  const std::string log = read_file(folder / "current.jsonl");
  // These searches match raw text, so they rely on the log being written without spaces around the
  // colons.
  EXPECT_NE(log.find(R"("type":"session_start")"), std::string::npos);
  EXPECT_NE(log.find(R"("message":"Speichern fehlgeschlagen")"), std::string::npos);
  EXPECT_NE(log.find(R"("kind":1)"), std::string::npos);
  EXPECT_NE(log.find(R"("type":"session_end")"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder / "active-session.json"));
}

TEST(RunDiagnosticsNode, WriterThreadRefusedLeavesTheMarkerForTheNextRun) {
  TempFolder user;
  FakeGame game;
  const auto folder = user.path() / "marlune-diagnostics";
  {
    engine::testing::force_thread_start_failure(true);
    engine::SceneTree tree;
    auto* node =
        tree.get_root()->add_child(std::make_unique<RunDiagnostics>(user.path().string(), &game));
    // Switched off again before any check and before the second run, whose own writer thread must
    // be able to start.
    engine::testing::force_thread_start_failure(false);
    EXPECT_FALSE(node->session().ready_to_write());
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "current.jsonl"));
  // The marker is there although no log was written, so it must be set down independently of the
  // writer thread.
  EXPECT_TRUE(std::filesystem::exists(folder / "active-session.json"));

  // The next run finds the marker and summarises the unclean run.
  engine::SceneTree tree;
  auto* node =
      tree.get_root()->add_child(std::make_unique<RunDiagnostics>(user.path().string(), &game));
  EXPECT_TRUE(node->session().previous_unclean());
  EXPECT_TRUE(std::filesystem::exists(folder / "last-unclean-short.txt"));
  // Closes the session explicitly while the temporary folder still exists; user is declared before
  // tree and so is destroyed after it.
  node->shutdown();
}

}  // namespace
}  // namespace diagnostics
