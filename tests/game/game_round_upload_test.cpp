// The round uploader in the headless game: the player's choice switches it, a finished round is
// kept as a record, the next launch posts it to the loopback server and "no" empties the outbox.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "diagnostics/uploads/round_upload.hpp"
#include "game_harness.hpp"
#include "loopback_https_server.hpp"
#include "play/settings_commands.hpp"

namespace game::testing {
namespace {

using diagnostics::uploads::RoundUpload;

const board::Shape kSquare3 = board::shape_from_picture("###/###/###");

std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class GameRoundUpload : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.ok());
    // The development server's answer to a record it stored: the record's id.
    server_.set_responder([](const engine::test::ReceivedRequest& request) {
      const auto parsed = engine::json_parse(request.body);
      if (!parsed.ok() || !parsed.value->is_object()) return engine::test::ScriptedReply{400, ""};
      return engine::test::ScriptedReply{
          200, engine::json_write(engine::Json{{"id", parsed.value->value("id", "")}})};
    });
  }

  // One launch of the app, its uploader pointed at the loopback server.
  std::unique_ptr<GameHarness> launch() {
    return std::make_unique<GameHarness>(
        user_.path(), engine::Vector2i{720, 1280},
        scripted_trios({{kSquare3, kSquare3, kSquare3}, {kSquare3, kSquare3, kSquare3}}),
        [this](Game& game) {
          diagnostics::uploads::UploadServices services;
          services.user_data_folder = user_.path();
          services.trusted_certificates = server_.certificate_file().string();
          auto uploader = std::make_unique<RoundUpload>(std::move(services));
          uploader->set_endpoint(server_.url("/plinvor-rounds.php"));
          game.components().uploader.refer(*game.add_child(std::move(uploader)));
        });
  }
  static RoundUpload& uploader(GameHarness& h) {
    return dynamic_cast<RoundUpload&>(h.game().components().uploader.get());
  }
  // What the consent page calls; the game answers it through the same link as its view.
  static play::SettingsCommands& settings(GameHarness& h) {
    return dynamic_cast<play::SettingsCommands&>(const_cast<play::PlayView&>(h.game().play_view()));
  }
  // Four 3x3 squares: the fourth leaves no room for the rest of its trio.
  static void play_to_game_over(GameHarness& h) {
    ASSERT_TRUE(h.start_round());
    h.frames(30);
    h.drag_piece(0, {0, 0});
    h.drag_piece(1, {3, 0});
    h.drag_piece(2, {0, 3});
    h.drag_piece(0, {3, 3});
    ASSERT_TRUE(h.game().is_game_over());
  }
  std::vector<std::filesystem::path> outbox_files() const {
    std::vector<std::filesystem::path> files;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(
             user_.path() / RoundUpload::QUEUE_PATH, ignored))
      files.push_back(entry.path());
    return files;
  }

  TempFolder user_;
  TempFolder server_folder_;
  engine::test::LoopbackHttpsServer server_{server_folder_.path()};
};

TEST_F(GameRoundUpload, AFinishedRoundIsSentAtTheNextLaunchAndNoEmptiesTheOutbox) {
  std::string record;
  {
    auto h = launch();
    EXPECT_FALSE(uploader(*h).enabled());  // no choice stored yet
    ASSERT_TRUE(settings(*h).set_development_data_choice("yes"));
    EXPECT_TRUE(uploader(*h).enabled());
    play_to_game_over(*h);
    const auto files = outbox_files();
    ASSERT_EQ(files.size(), 1u);
    record = read_bytes(files[0]);
    const std::string id = files[0].stem().string();
    EXPECT_EQ(record, R"({"generator":"neu","moves":4,"score":36,"max_combo":0,"lines":0,)"
                      R"("qualified_board_clears":0,"id":")" +
                          id + R"(","app_version":")" PLINVOR_VERSION_TEXT R"("})");
    h->frames(60);
    EXPECT_TRUE(server_.requests().empty());  // the round started after the window: not now
  }
  {
    auto h = launch();  // "yes" is stored: this launch's window sends it
    ASSERT_TRUE(uploader(*h).enabled());
    // The request runs on the client's own thread: frames go on, in real time, until it is done.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!outbox_files().empty() && std::chrono::steady_clock::now() < deadline) {
      h->frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(outbox_files().empty());
    const auto sent = server_.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, record);

    // A paused app sends nothing more in this launch.
    h->tree().notify(engine::NOTIFICATION_APPLICATION_PAUSED);
    h->tree().notify(engine::NOTIFICATION_APPLICATION_RESUMED);
    EXPECT_FALSE(uploader(*h).startup_open());

    play_to_game_over(*h);
    EXPECT_EQ(outbox_files().size(), 1u);
    ASSERT_TRUE(settings(*h).set_development_data_choice("no"));
    EXPECT_TRUE(outbox_files().empty());
    EXPECT_EQ(h->game().records().development_data_choice, "no");
  }
  // The stored "no" keeps the next launch's uploader off.
  auto h = launch();
  EXPECT_FALSE(uploader(*h).enabled());
  EXPECT_EQ(server_.requests().size(), 1u);
}

}  // namespace
}  // namespace game::testing
