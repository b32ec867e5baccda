// The playtest recorder in the headless game. In every build: the loading-timing hook writes its
// diagnostics entry. In a developer build: the consent question at start-up, the recorder's calls
// at the fixed points of play, the rating hold on the next deal, the flush at quit and the next
// launch's delivery to the loopback server. In a normal build: no recorder, dialog or panel.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "diagnostics/diagnostic_writer.hpp"
#include "diagnostics/diagnostics_session.hpp"
#include "engine/render/button.hpp"
#include "engine/time/clock.hpp"
#include "game_harness.hpp"
#include "play/loading_timings.hpp"

#if PLINVOR_FEATURE_DEV
#include "dev/playtest/consent_dialog.hpp"
#include "dev/playtest/playtest_layer.hpp"
#include "dev/playtest/playtest_settings.hpp"
#include "dev/playtest/rating_panel.hpp"
#include "loopback_https_server.hpp"
#endif

namespace game::testing {
namespace {

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

[[maybe_unused]] void write_text(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

const board::Shape kSquare3 = board::shape_from_picture("###/###/###");
const board::Shape kDot = board::shape_from_picture("#");

TEST(GameLoadingTiming, AStageGoesToTheDiagnosticsLogInEveryBuild) {
  TempFolder user;
  {
    GameHarness h(user.path());
    auto& hook =
        dynamic_cast<play::LoadingTimings&>(const_cast<play::PlayView&>(h.game().play_view()));
    hook.record_loading_timing("clay_assets", engine::ticks_msec());
    hook.record_loading_timing("round_ready", engine::ticks_msec(), 9);
  }  // the session's end flushes the log
  const std::string log =
      read_text(user.path() / diagnostics::kDiagnosticsFolderName / diagnostics::kCurrentLogName);
  std::vector<engine::Json> timings;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    auto entry = engine::json_parse(line);
    if (entry.ok() && entry.value->value("type", "") == "loading_timing")
      timings.push_back(*entry.value);
  }
  ASSERT_EQ(timings.size(), 2u) << log;
  EXPECT_EQ(timings[0]["message"], "clay_assets");
  EXPECT_EQ(timings[0]["state"]["theme"], -1);
  EXPECT_TRUE(timings[0]["state"]["ms"].is_number_integer());
  EXPECT_EQ(timings[1]["message"], "round_ready");
  EXPECT_EQ(timings[1]["state"]["theme"], 9);
}

#if !PLINVOR_FEATURE_DEV

TEST(GamePlaytest, ANormalBuildHasNoRecorderNoDialogAndNoPanel) {
  TempFolder user;
  GameHarness h(user.path());
  h.frames(2);
  EXPECT_TRUE(h.game().components().recorder.is_null());
  EXPECT_FALSE(h.game().components().uploader.is_null());  // the game's own uploader
  EXPECT_EQ(h.game().find_child("DevPlaytestConsent", true), nullptr);
  EXPECT_EQ(h.game().find_child("DevPlaytestLayer", true), nullptr);
  EXPECT_EQ(h.game().find_child("PlacementRating", true), nullptr);
}

#else

using dev::playtest::PlaytestLayer;

class GamePlaytest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.ok());
    server_.set_responder([](const engine::test::ReceivedRequest& request) {
      const auto parsed = engine::json_parse(request.body);
      if (!parsed.ok() || !parsed.value->is_object()) return engine::test::ScriptedReply{400, ""};
      return engine::test::ScriptedReply{
          200, engine::json_write(engine::Json{{"id", parsed.value->value("id", "")}})};
    });
  }

  void store(const std::string& settings) {
    write_text(user_.path() / std::string(dev::playtest::STORAGE), settings);
  }

  // One launch, its recorder's uploader pointed at the loopback server.
  std::unique_ptr<GameHarness> launch(std::vector<std::vector<board::Shape> > trios = {
                                          {kDot, kDot, kDot}}) {
    return std::make_unique<GameHarness>(
        user_.path(), engine::Vector2i{720, 1280}, scripted_trios(std::move(trios)),
        [this](Game& game) {
          auto& link = const_cast<play::PlayView&>(game.play_view());
          play::PlayContext context{link,
                                    dynamic_cast<play::ShellCommands&>(link),
                                    dynamic_cast<play::LookCommands&>(link),
                                    dynamic_cast<play::SettingsCommands&>(link),
                                    game.components(),
                                    game,
                                    dynamic_cast<play::LoadingTimings*>(&link)};
          dev::playtest::PlaytestServices services;
          services.user_data_folder = user_.path();
          services.upload.trusted_certificates = server_.certificate_file().string();
          services.endpoint = server_.url("/plinvor-dev-playtest.php");
          services.renderer = "headless";
          dev::playtest::make_playtest_recorder(context, std::move(services));
        });
  }
  static PlaytestLayer& layer(GameHarness& h) {
    return dynamic_cast<PlaytestLayer&>(h.game().components().recorder.get());
  }
  static engine::Node* consent_dialog(GameHarness& h) {
    return h.game().find_child(dev::playtest::CONSENT_NODE, true);
  }

  std::vector<engine::Json> queued(std::string_view kind) const {
    std::vector<engine::Json> records;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(
             user_.path() / std::string(dev::playtest::QUEUE_FOLDER), ignored)) {
      auto parsed = engine::json_parse(read_text(entry.path()));
      if (parsed.ok() && parsed.value->value("kind", "") == kind) records.push_back(*parsed.value);
    }
    return records;
  }
  std::size_t delivered(std::string_view kind) const {
    std::size_t count = 0;
    for (const auto& request : server_.requests()) {
      auto parsed = engine::json_parse(request.body);
      count += parsed.ok() && parsed.value->value("kind", "") == kind ? 1 : 0;
    }
    return count;
  }
  std::size_t outbox_size() const {
    std::size_t count = 0;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(
             user_.path() / std::string(dev::playtest::QUEUE_FOLDER), ignored))
      count += entry.path().extension() == ".json" ? 1 : 0;
    return count;
  }

  TempFolder user_;
  TempFolder server_folder_;
  engine::test::LoopbackHttpsServer server_{server_folder_.path()};
};

TEST_F(GamePlaytest, TheFirstLaunchAsksAndClosingTheQuestionPlaysWithoutSending) {
  {
    auto h = launch();
    h->frames(2);
    ASSERT_NE(consent_dialog(*h), nullptr);
    EXPECT_EQ(layer(*h).data_option_text(), "Spieldaten · Aus");
    int answers = 0;
    layer(*h).consent_answered().connect([&answers] { ++answers; });
    layer(*h).ask_consent();  // one at a time
    EXPECT_EQ(h->game().find_children(dev::playtest::CONSENT_NODE, true).size(), 1u);
    // The back request closes it, as its close control would: "Ohne Versand spielen".
    h->key(engine::Key::Escape);
    h->frames(2);
    EXPECT_EQ(consent_dialog(*h), nullptr);
    EXPECT_EQ(layer(*h).consent(), "no");
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(layer(*h).recorder().upload()->enabled());
    ASSERT_TRUE(h->start_round());
    h->drag_piece(0, {0, 0});
  }
  EXPECT_EQ(outbox_size(), 0u);
  // An answer given, or any other stored text, asks nothing at the next launch.
  for (const char* stored : {"no", "maybe"}) {
    store(std::string("[privacy]\nsend_v1 = \"") + stored + "\"\n");
    auto h = launch();
    h->frames(2);
    EXPECT_EQ(consent_dialog(*h), nullptr) << stored;
  }
}

TEST_F(GamePlaytest, ARoundWithConsentIsQueuedAndTheNextLaunchDeliversIt) {
  store("[privacy]\nsend_v1 = \"yes\"\n");
  {
    auto h = launch();
    h->frames(2);
    EXPECT_EQ(consent_dialog(*h), nullptr);
    EXPECT_EQ(layer(*h).data_option_text(), "Spieldaten · Ein");
    ASSERT_TRUE(h->start_round());  // ends this launch's sending window
    EXPECT_FALSE(layer(*h).recorder().upload()->startup_open());
    h->frames(10);
    h->drag_piece(0, {0, 0});
    h->drag_piece(1, {8, 8});  // off the board: an invalid drop
    h->drag_piece(1, {2, 0});
    h->drag_piece(2, {4, 0});
    ASSERT_TRUE(h->frames_until([&] { return layer(*h).recorder().set_ordinal() == 2; }));
    h->drag_piece(0, {6, 6});
  }  // a quit sends no pause: the open part that holds a drop is written as a pause would
  const auto sets = queued("set");
  ASSERT_EQ(sets.size(), 2u);
  const bool in_order = sets[0]["data"]["set"] == 1;
  const engine::Json& first = sets[in_order ? 0 : 1]["data"];
  const engine::Json& second = sets[in_order ? 1 : 0]["data"];
  EXPECT_EQ(first["complete"], true);
  EXPECT_EQ(first["board"], "0");
  EXPECT_EQ(first["refill_ms"], -1.0);
  EXPECT_EQ(first["generator"], "neu");
  EXPECT_EQ(first["tray"], engine::Json::parse("[[[0,0]],[[0,0]],[[0,0]]]"));
  ASSERT_EQ(first["drops"].size(), 4u);
  EXPECT_EQ(first["invalid"], 1);
  EXPECT_EQ(first["drops"][1]["valid"], false);
  EXPECT_EQ(first["drops"][1]["move"], 1);
  EXPECT_EQ(first["drops"][3]["move"], 3);
  EXPECT_EQ(first["drops"][3]["after"], "21");  // cells 0, 2 and 4
  EXPECT_EQ(second["move"], 3);
  EXPECT_EQ(second["board"], "21");
  EXPECT_NE(second["refill_ms"], -1.0);
  EXPECT_EQ(second["complete"], false);
  ASSERT_EQ(second["drops"].size(), 1u);
  EXPECT_EQ(second["drops"][0]["target"], engine::Json::parse("[6,6]"));
  EXPECT_EQ(sets[0]["round"], 1);
  // The start-up diagnostic goes out at once while this launch's window is open, or waits in
  // the outbox when the round closed the window first; either way it was recorded.
  ASSERT_FALSE(queued("diagnostic").empty() && delivered("diagnostic") == 0);
  const std::size_t stored = outbox_size();

  // The next launch sends everything within its window.
  auto h = launch();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (outbox_size() > 0 && std::chrono::steady_clock::now() < deadline) {
    h->frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(outbox_size(), 0u);
  EXPECT_EQ(delivered("set"), 2u);
  const auto requests = server_.requests();
  EXPECT_GE(requests.size(), stored);
  for (const auto& request : requests)
    EXPECT_NE(request.head.find("POST /plinvor-dev-playtest.php "), std::string::npos);
}

TEST_F(GamePlaytest, ARatingHoldsTheNextDealAndGameOverUntilAButtonIsPressed) {
  store("[privacy]\nsend_v1 = \"yes\"\n[playtest]\nrate_placements = true\n");
  auto h = launch({{kDot, kDot, kDot}});
  PlaytestLayer& l = layer(*h);
  ASSERT_TRUE(h->start_round());
  h->frames(10);
  h->drag_piece(1, {8, 8});  // an invalid drop asks nothing
  EXPECT_FALSE(l.rating_pending());
  h->drag_piece(0, {0, 0});
  ASSERT_TRUE(l.rating_pending());
  EXPECT_EQ(l.rating_move(), 1);
  EXPECT_TRUE(l.rating_panel()->is_visible());
  h->drag_piece(1, {1, 0});  // no drag starts while a rating is pending
  EXPECT_EQ(h->game().director_moves(), 1);
  l.rate_placement("intuitive");
  h->drag_piece(1, {1, 0});
  l.rate_placement("puzzle");
  h->drag_piece(2, {2, 0});  // empties the tray
  h->frames(30);
  EXPECT_EQ(l.recorder().set_ordinal(), 1);  // nothing dealt while the rating waits
  EXPECT_FALSE(h->game().is_game_over());
  // "Weiter" is a rating too: it records "skip" and lets the deal go on.
  auto* skip = dynamic_cast<engine::Button*>(l.rating_panel()->find_child("skip", true));
  ASSERT_NE(skip, nullptr);
  skip->pressed.emit();
  ASSERT_TRUE(h->frames_until([&] { return l.recorder().set_ordinal() == 2; }));
  EXPECT_FALSE(l.rating_panel()->is_visible());
  const auto sets = queued("set");
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0]["data"]["ratings"],
            engine::Json::parse(R"([{"move":1,"value":"intuitive"},{"move":2,"value":"puzzle"},)"
                                R"({"move":3,"value":"skip"}])"));

  // A rating still pending when the home page opens is dropped unrecorded.
  h->drag_piece(0, {0, 1});
  ASSERT_TRUE(l.rating_pending());
  h->game()._show_home();
  EXPECT_FALSE(l.rating_pending());
  EXPECT_FALSE(l.rating_panel()->is_visible());
  const auto after = queued("set");
  ASSERT_EQ(after.size(), 2u);
  for (const auto& set : after) {
    if (set["data"]["set"] == 2) {
      EXPECT_TRUE(set["data"]["ratings"].empty());
    }
  }
}

TEST_F(GamePlaytest, ARatingPendingAtGameOverIsDropped) {
  store("[privacy]\nsend_v1 = \"yes\"\n[playtest]\nrate_placements = true\n");
  // Four 3x3 squares: the fourth leaves no room for the rest of its trio.
  auto h = launch({{kSquare3, kSquare3, kSquare3}});
  PlaytestLayer& l = layer(*h);
  ASSERT_TRUE(h->start_round());
  h->frames(10);
  const board::Cell targets[] = {{0, 0}, {3, 0}, {0, 3}};
  for (int slot = 0; slot < 3; ++slot) {
    h->drag_piece(slot, targets[slot]);
    ASSERT_TRUE(l.rating_pending());
    l.rate_placement("intuitive");
  }
  ASSERT_TRUE(h->frames_until([&] { return l.recorder().set_ordinal() == 2; }));
  h->drag_piece(0, {3, 3});  // pieces remain: the game-over check runs at once
  ASSERT_TRUE(h->game().is_game_over());
  EXPECT_FALSE(l.rating_pending());
  EXPECT_FALSE(l.recorder().current_set().has_value());
  const auto sets = queued("set");
  ASSERT_EQ(sets.size(), 2u);
  for (const auto& set : sets)
    EXPECT_EQ(set["data"]["ratings"].size(), set["data"]["set"] == 1 ? 3u : 0u);
}

TEST_F(GamePlaytest, ARoundStartedFromTheInGameSettingsDropsAPendingRating) {
  store("[privacy]\nsend_v1 = \"yes\"\n[playtest]\nrate_placements = true\n");
  auto h = launch();
  PlaytestLayer& l = layer(*h);
  ASSERT_TRUE(h->start_round());
  h->frames(10);
  h->drag_piece(0, {0, 0});
  ASSERT_TRUE(l.rating_pending());
  h->game()._show_ingame_settings();
  h->frames(2);
  EXPECT_FALSE(l.rating_panel()->is_visible());  // hidden under the settings, still pending
  EXPECT_TRUE(l.rating_pending());
  h->game()._restart_game();
  ASSERT_TRUE(h->frames_until([&] { return l.recorder().round_ordinal() == 2; }, 900));
  EXPECT_FALSE(l.rating_pending());
  const auto sets = queued("set");
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_TRUE(sets[0]["data"]["ratings"].empty());
}

#endif

}  // namespace
}  // namespace game::testing
