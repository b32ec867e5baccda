#pragma once
// A recorder in a scene tree of its own, on a user-data folder of its own, with a hand-driven
// uploader clock and no development server (its records stay in the outbox, where the tests read
// them), plus a companion plugin a test may register.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dev/playtest/dev_playtest.hpp"
#include "dev/playtest/playtest_settings.hpp"
#include "diagnostics/clock.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/os/platform_plugins.hpp"
#include "temp_folder.hpp"

namespace dev::playtest::testing {

class StillClock final : public diagnostics::Clock {
 public:
  std::int64_t now_ms() const override { return ms.load(); }
  diagnostics::LocalDateTime local_now() const override { return {}; }
  std::atomic<std::int64_t> ms{1000};
};

inline std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void write_text(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A companion that keeps its checkpoints and answers runtime diagnostics with `report`.
class FakeCompanion final : public engine::PlatformPlugin {
 public:
  std::string_view name() const override { return engine::UPDATER_PLUGIN_NAME; }
  bool has_operation(std::string_view operation) const override {
    return operation == "diagnostic_checkpoint" || operation == "runtime_diagnostics_json";
  }
  engine::Json call(std::string_view operation, const engine::Json& arguments) override {
    if (operation == "diagnostic_checkpoint") {
      checkpoints.push_back(arguments.at(0).get<std::string>());
      return nullptr;
    }
    return report;
  }
  std::vector<std::string> checkpoints;
  engine::Json report = "{}";
};

class PlaytestFixture : public ::testing::Test {
 protected:
  void TearDown() override {
    quit();
    engine::unregister_platform_plugin(engine::UPDATER_PLUGIN_NAME);
  }

  std::filesystem::path settings_file() const { return user_.path() / std::string(STORAGE); }
  void store_settings(const std::string& text) { write_text(settings_file(), text); }

  // One launch: the recorder enters the tree and runs its start-up.
  DevPlaytest& launch() {
    PlaytestServices services;
    services.user_data_folder = user_.path();
    services.upload.clock = clock_;
    services.endpoint.clear();
    services.renderer = "gl_compatibility";
    services.model = model_;
    services.app_version = "9.8.7";
    services.snapshot = [this] { return snapshot_; };
    services.game = [this] { return facts_; };
    recorder_ = tree_.get_root()->add_child(std::make_unique<DevPlaytest>(std::move(services)));
    return *recorder_;
  }
  // The program ends: the recorder leaves the tree.
  void quit() {
    if (recorder_ == nullptr) return;
    tree_.get_root()->remove_child(recorder_);
    recorder_ = nullptr;
  }
  void frame(double seconds = 1.0 / 60.0) { tree_.process_frame(seconds); }

  // Every queued envelope; `kind` empty for all of them.
  std::vector<engine::Json> queued(std::string_view kind = {}) const {
    std::vector<engine::Json> records;
    std::error_code ignored;
    for (const auto& entry :
         std::filesystem::directory_iterator(user_.path() / std::string(QUEUE_FOLDER), ignored)) {
      if (entry.path().extension() != ".json") continue;
      auto parsed = engine::json_parse(read_text(entry.path()));
      if (!parsed.ok()) continue;
      if (kind.empty() || parsed.value->value("kind", "") == kind) records.push_back(*parsed.value);
    }
    // Parts of one set in their order.
    std::sort(records.begin(), records.end(), [](const engine::Json& a, const engine::Json& b) {
      const auto key = [](const engine::Json& r) {
        const engine::Json& d = r["data"];
        return std::pair{d.value("set", 0), d.value("part", 0)};
      };
      return key(a) < key(b);
    });
    return records;
  }

  // A trio as the game hands it over when it is first drawn.
  void open_set(DevPlaytest& r, board::BoardMask board = 0, engine::Json report = {},
                engine::Json refill = {}) {
    const std::vector<board::Shape> tray = {{{0, 0}, {1, 0}}, {{0, 0}}, {{0, 0}, {0, 1}, {1, 1}}};
    r.begin_set(board, tray, -1, "neu", 0, 0, report.is_null() ? engine::Json::object() : report,
                refill.is_null() ? engine::Json::object() : refill);
  }

  plinvor::test::TempFolder user_;
  std::shared_ptr<StillClock> clock_ = std::make_shared<StillClock>();
  engine::SceneTree tree_;
  DevPlaytest* recorder_ = nullptr;
  std::string model_ = "Testgerät";
  engine::Json snapshot_ = engine::Json::object();
  PlaytestGameFacts facts_;
};

}  // namespace dev::playtest::testing
