// The playtest recorder on its own: its consent table and settings file, the set records and
// their parts, the timers, the periodic diagnostic and checkpoint, and the flush at the end of
// the program.

#include <gtest/gtest.h>

#include <string>

#include "playtest_fixture.hpp"
#include "warning_capture.hpp"

namespace dev::playtest::testing {
namespace {

using DevPlaytestRecorder = PlaytestFixture;

// --- consent and the settings file ---

TEST_F(DevPlaytestRecorder, OnlyAStoredYesQueuesAnything) {
  struct Case {
    const char* stored;  // the settings file's text; nullptr for none
    std::string consent;
    bool queues;
  };
  const Case cases[] = {
      {nullptr, "", false},
      {"[privacy]\nsend_v1 = \"\"\n", "", false},
      {"[privacy]\nsend_v1 = \"no\"\n", "no", false},
      {"[privacy]\nsend_v1 = \"maybe\"\n", "maybe", false},  // a refusal already given
      {"[privacy]\nsend_v1 = true\n", "true", false},        // not a text: never "yes"
      {"[privacy]\nsend_v1 = \"yes\"\n", "yes", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "no file");
    std::filesystem::remove_all(user_.path() / std::string(QUEUE_FOLDER));
    if (c.stored) store_settings(c.stored);
    DevPlaytest& r = launch();
    EXPECT_EQ(r.consent(), c.consent);
    EXPECT_EQ(r.upload()->enabled(), c.queues);
    open_set(r);
    r.drop(0, {0, 0}, true, 1, 3, 0);
    r.transition("round_ready", 12, 3);
    r.finish_set();
    frame();
    EXPECT_EQ(queued().size(), c.queues ? 3u : 0u);  // set, timing and the start-up diagnostic
    quit();
    std::filesystem::remove(settings_file());
  }
}

TEST_F(DevPlaytestRecorder, TheFileHoldsExactlyTheTwoKeysAndOnlyTheBooleanTrueRates) {
  store_settings("[privacy]\nsend_v1 = \"\"\nold = 1\n[playtest]\nrate_placements = \"true\"\n");
  DevPlaytest& r = launch();
  EXPECT_FALSE(r.rating_mode());  // the text "true" is not the boolean
  r.set_rating_mode(true);
  const PlaytestSettings stored = load_playtest_settings(settings_file());
  EXPECT_EQ(stored.consent, "");
  EXPECT_TRUE(stored.rating_mode);
  const std::string text = read_text(settings_file());
  EXPECT_EQ(text.find("old"), std::string::npos) << text;
  EXPECT_NE(text.find("send_v1"), std::string::npos) << text;
  EXPECT_NE(text.find("rate_placements"), std::string::npos) << text;
  EXPECT_NE(text.find("[privacy]"), std::string::npos) << text;
  EXPECT_NE(text.find("[playtest]"), std::string::npos) << text;
  quit();
  EXPECT_TRUE(launch().rating_mode());
}

TEST_F(DevPlaytestRecorder, WithdrawingDropsTheOpenSetAndEmptiesTheQueue) {
  DevPlaytest& r = launch();
  frame();  // the start-up frame, without consent: no diagnostic
  r.set_consent(true);
  frame();
  ASSERT_EQ(queued("diagnostic").size(), 1u);  // the "startup" diagnostic of the new yes
  open_set(r);
  r.drop(0, {0, 0}, true, 1, 3, 0);
  r.set_foreground(false);  // a pause writes part 1
  r.set_foreground(true);
  ASSERT_EQ(queued("set").size(), 1u);

  r.set_consent(false);
  EXPECT_FALSE(r.current_set().has_value());
  EXPECT_TRUE(queued().empty());
  open_set(r);
  r.finish_set();
  r.transition("round_ready", 5, -1);
  EXPECT_TRUE(queued().empty());
  EXPECT_EQ(load_playtest_settings(settings_file()).consent, "no");
}

TEST_F(DevPlaytestRecorder, TheAnswerAlreadyHeldOnlySavesTheFile) {
  store_settings("[privacy]\nsend_v1 = \"yes\"\n");
  DevPlaytest& r = launch();
  frame();
  const std::size_t before = queued().size();
  open_set(r);
  r.drop(0, {0, 0}, true, 1, 3, 0);
  std::filesystem::remove(settings_file());
  r.set_consent(true);
  frame();
  EXPECT_TRUE(std::filesystem::exists(settings_file()));
  ASSERT_TRUE(r.current_set().has_value());
  EXPECT_EQ(r.current_set()->drops.size(), 1u);
  EXPECT_EQ(queued().size(), before);  // no second start-up diagnostic
  EXPECT_TRUE(r.upload()->enabled());
}

TEST_F(DevPlaytestRecorder, AFailedSaveWarnsAndTheAnswerHoldsForTheLaunch) {
  std::filesystem::create_directories(settings_file());  // a folder in the file's place
  plinvor::test::WarningCapture warnings;
  DevPlaytest& r = launch();
  r.set_consent(true);
  EXPECT_EQ(r.consent(), "yes");
  EXPECT_TRUE(r.upload()->enabled());
  EXPECT_TRUE(warnings.has("Plinvor Dev konnte die Diagnose-Einstellungen nicht speichern.", ""));
}

// --- set records ---

TEST_F(DevPlaytestRecorder, ASetRecordCarriesTheTrioAsDealt) {
  store_settings("[privacy]\nsend_v1 = \"yes\"\n");
  DevPlaytest& r = launch();
  r.transition("clay_assets", 40, -1);  // before the first round: round 0
  r.begin_round();
  const board::BoardMask corner = board::BoardMask(1) << 63;
  open_set(r, corner | 1,
           {{"difficulty_measured", 0.4},
            {"phase", "flow"},
            {"practice", true},
            {"visible_cleanup_in", 2}},
           {{"generator_total_ms", 7.5}, {"cache_hit", true}});
  r.drop(1, {9, -1}, false, 0, corner | 1, 0);  // released off the board
  r.drop(0, {2, 3}, true, 1, 0, 2);
  r.finish_set();

  const auto timing = queued("timing");
  ASSERT_EQ(timing.size(), 1u);
  EXPECT_EQ(timing[0]["round"], 0);
  EXPECT_EQ(timing[0]["data"], (engine::Json{{"stage", "clay_assets"}, {"ms", 40}, {"theme", -1}}));

  const auto sets = queued("set");
  ASSERT_EQ(sets.size(), 1u);
  const engine::Json& e = sets[0];
  EXPECT_EQ(e["schema"], 1);
  EXPECT_EQ(e["round"], 1);
  EXPECT_EQ(e["session"], r.session_id());
  EXPECT_EQ(e["renderer"], "gl_compatibility");
  EXPECT_EQ(e["app_version"], "9.8.7");
  EXPECT_EQ(r.session_id().size(), 32u);
  EXPECT_EQ(r.session_id().find_first_not_of("0123456789abcdef"), std::string::npos);
  const engine::Json& s = e["data"];
  EXPECT_EQ(s["set"], 1);
  EXPECT_EQ(s["part"], 1);
  EXPECT_EQ(s["board"], "-9223372036854775807");
  EXPECT_EQ(s["tray"], engine::Json::parse("[[[0,0],[1,0]],[[0,0]],[[0,0],[0,1],[1,1]]]"));
  EXPECT_EQ(s["refill_ms"], -1.0);  // the first set of a round
  EXPECT_EQ(s["generation_ms"], 7.5);
  EXPECT_EQ(s["cache_hit"], true);
  EXPECT_EQ(s["difficulty"], 0.4);
  EXPECT_EQ(s["target"], -1.0);
  EXPECT_EQ(s["phase"], "flow");
  EXPECT_EQ(s["forced"], -1);
  EXPECT_EQ(s["clear_in"], 2);
  EXPECT_EQ(s["practice"], true);
  EXPECT_EQ(s["complete"], true);
  EXPECT_EQ(s["invalid"], 1);
  ASSERT_EQ(s["drops"].size(), 2u);
  EXPECT_EQ(s["drops"][0]["target"], engine::Json::parse("[9,-1]"));
  EXPECT_EQ(s["drops"][0]["after"], "-9223372036854775807");
  EXPECT_EQ(s["drops"][1]["after"], "0");
  EXPECT_EQ(s["drops"][1]["lines"], 2);
  EXPECT_EQ(s["drops"][1]["move"], 1);
}

TEST_F(DevPlaytestRecorder, TheModelNameIsCutTo96Characters) {
  store_settings("[privacy]\nsend_v1 = \"yes\"\n");
  model_ = std::string(90, 'a') + "äöüßéèêë";  // two-byte characters across the bound
  launch().transition("round_ready", 1, 0);
  const auto timing = queued("timing");
  ASSERT_EQ(timing.size(), 1u);
  EXPECT_EQ(timing[0]["model"], std::string(90, 'a') + "äöüßéè");
}

TEST_F(DevPlaytestRecorder, APauseWritesOnlyAPartThatHoldsSomethingAndPartsNeverRepeatADrop) {
  store_settings("[privacy]\nsend_v1 = \"yes\"\n");
  DevPlaytest& r = launch();
  r.begin_round();
  open_set(r);
  r.set_foreground(false);  // nothing happened yet: nothing written
  r.set_foreground(true);
  EXPECT_TRUE(queued("set").empty());

  r.pickup();
  r.drop(0, {0, 0}, true, 1, 3, 0);
  r.rate(1, "puzzle");
  r.set_foreground(false);  // part 1
  r.set_foreground(true);
  r.pickup();
  r.cancel_pickup();        // an aborted pickup alone makes a part worth writing
  r.set_foreground(false);  // part 2
  r.set_foreground(true);
  r.pickup();
  r.drop(1, {4, 4}, true, 2, 7, 0);
  r.finish_set();  // part 3, complete

  const auto sets = queued("set");
  ASSERT_EQ(sets.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const engine::Json& s = sets[std::size_t(i)]["data"];
    EXPECT_EQ(s["set"], 1);
    EXPECT_EQ(s["part"], i + 1);
    EXPECT_EQ(s["complete"], i == 2);
  }
  EXPECT_EQ(sets[0]["data"]["drops"].size(), 1u);
  EXPECT_EQ(sets[0]["data"]["ratings"], engine::Json::parse(R"([{"move":1,"value":"puzzle"}])"));
  EXPECT_EQ(sets[1]["data"]["drops"].size(), 0u);
  EXPECT_EQ(sets[1]["data"]["aborted"], 1);
  EXPECT_TRUE(sets[1]["data"]["ratings"].empty());
  ASSERT_EQ(sets[2]["data"]["drops"].size(), 1u);
  EXPECT_EQ(sets[2]["data"]["drops"][0]["move"], 2);
  EXPECT_EQ(sets[2]["data"]["aborted"], 0);
}

TEST_F(DevPlaytestRecorder, OnlyEighteenInvalidDropsAPartAreListed) {
  DevPlaytest& r = launch();
  open_set(r);
  for (int i = 0; i < 19; ++i) r.drop(0, {9, 9}, false, 0, 0, 0);
  EXPECT_EQ(r.current_set()->invalid, 19);
  EXPECT_EQ(r.current_set()->drops.size(), 18u);
  r.drop(0, {0, 0}, true, 1, 3, 0);  // valid drops are always listed
  EXPECT_EQ(r.current_set()->drops.size(), 19u);
  r.flush_partial_set();
  r.drop(0, {9, 9}, false, 1, 3, 0);
  EXPECT_EQ(r.current_set()->invalid, 1);
  EXPECT_EQ(r.current_set()->drops.size(), 1u);
}

// --- timers ---

TEST_F(DevPlaytestRecorder, FramesCountWholeButTheActiveAndDragTimersTakeAtMost250Ms) {
  DevPlaytest& r = launch();
  open_set(r);
  r.tick(2.0, true);
  EXPECT_DOUBLE_EQ(r.since_drop_ms(), 250.0);
  EXPECT_DOUBLE_EQ(r.frame_total_ms(), 2000.0);
  EXPECT_DOUBLE_EQ(r.worst_frame_ms(), 2000.0);
  EXPECT_EQ(r.slow_frames(), 1);

  r.tick(0.0333, true);  // exactly 33.3 ms is slow
  r.tick(0.0301, true);
  EXPECT_EQ(r.slow_frames(), 2);
  r.tick(0.5, false);  // an unplayable frame counts in the statistics only
  EXPECT_EQ(r.frames(), 4);
  EXPECT_NEAR(r.since_drop_ms(), 313.4, 1e-9);

  r.pickup();
  EXPECT_EQ(r.pickup_ms(), 313);
  r.tick(0.1, true);
  r.drop(0, {9, 9}, false, 0, 0, 0);
  EXPECT_NEAR(r.drag_ms(), 100.0, 1e-9);        // a drop does not clear the drag timer
  EXPECT_NEAR(r.since_drop_ms(), 413.4, 1e-9);  // nor does an invalid one restart "since"
  r.pickup();
  EXPECT_DOUBLE_EQ(r.drag_ms(), 0.0);
  r.tick(0.2, true);
  r.drop(1, {0, 0}, true, 1, 3, 0);
  const PlaytestDrop& valid = r.current_set()->drops.back();
  EXPECT_EQ(valid.pickup_ms, 413);
  EXPECT_EQ(valid.active_ms, 613);  // the failed attempt stays in it
  EXPECT_EQ(valid.drag_ms, 200);
  EXPECT_DOUBLE_EQ(r.since_drop_ms(), 0.0);

  r.finish_set();
  r.tick(1.0, true);  // no set open: nothing counts
  EXPECT_EQ(r.frames(), 0);
}

// --- the periodic diagnostic and checkpoint ---

TEST_F(DevPlaytestRecorder, ADiagnosticFollowsEvery30SecondsInTheForegroundWithConsent) {
  auto companion = std::make_shared<FakeCompanion>();
  engine::register_platform_plugin(companion);
  snapshot_ = {{"theme", -1}, {"mode", "play"}, {"moves", 3}, {"fps", 60}, {"extra", 1}};
  store_settings("[privacy]\nsend_v1 = \"yes\"\n");
  DevPlaytest& r = launch();
  frame(0.5);
  ASSERT_EQ(queued("diagnostic").size(), 1u);  // "startup", at the end of the first frame
  ASSERT_EQ(companion->checkpoints.size(), 1u);
  EXPECT_EQ(companion->checkpoints[0], "9.8.7|gl_compatibility|home|t-1|m0|c0");

  for (int i = 0; i < 10; ++i) frame(1.0);  // 10.5 s: two more checkpoints
  EXPECT_EQ(companion->checkpoints.size(), 3u);
  r.set_foreground(false);
  for (int i = 0; i < 60; ++i) frame(1.0);  // the timers stand still in the background
  EXPECT_EQ(queued("diagnostic").size(), 1u);
  r.set_foreground(true);
  for (int i = 0; i < 20; ++i) frame(1.0);  // 30.5 s in the foreground
  const auto diagnostics = queued("diagnostic");
  ASSERT_EQ(diagnostics.size(), 2u);
  const engine::Json& d = diagnostics[1]["data"].value("stage", "") == "runtime"
                              ? diagnostics[1]["data"]
                              : diagnostics[0]["data"];
  EXPECT_EQ(d["stage"], "runtime");
  EXPECT_EQ(d["state"].size(), 11u);
  EXPECT_EQ(d["state"]["moves"], 3);
  EXPECT_TRUE(d["state"]["draw_calls"].is_null());
  EXPECT_FALSE(d["state"].contains("extra"));
  EXPECT_EQ(d["android"], engine::Json::object());
  // Reset to zero, not reduced by the period: the diagnostic's own checkpoint came after it.
  EXPECT_DOUBLE_EQ(r.diagnostic_elapsed(), 0.0);
  EXPECT_EQ(companion->checkpoints.size(), 8u);
}

TEST_F(DevPlaytestRecorder, TheCompanionsReportIsSentOnlyAsASmallFlatObject) {
  auto companion = std::make_shared<FakeCompanion>();
  engine::register_platform_plugin(companion);
  store_settings("[privacy]\nsend_v1 = \"yes\"\n");
  struct Case {
    engine::Json reply;
    engine::Json android;
  };
  const std::string big(2100, 'x');
  const Case cases[] = {
      {R"({"thermal":2,"gpu":"Adreno","low_memory":false})",
       {{"thermal", 2}, {"gpu", "Adreno"}, {"low_memory", false}}},
      {"[1,2]", engine::Json::object()},
      {"not json", engine::Json::object()},
      {R"({"nested":{"id":"device"}})", engine::Json::object()},
      {R"({"list":[1]})", engine::Json::object()},
      {R"({"big":")" + big + R"("})", engine::Json::object()},
      {42, engine::Json::object()},  // not a text at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.dump().substr(0, 60));
    std::filesystem::remove_all(user_.path() / std::string(QUEUE_FOLDER));
    companion->report = c.reply;
    launch();
    frame();
    const auto diagnostics = queued("diagnostic");
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0]["data"]["android"], c.android);
    quit();
  }
}

TEST_F(DevPlaytestRecorder, NoDiagnosticOrCheckpointWithoutConsentButATimingInTheBackground) {
  auto companion = std::make_shared<FakeCompanion>();
  engine::register_platform_plugin(companion);
  DevPlaytest& r = launch();
  for (int i = 0; i < 40; ++i) frame(1.0);
  EXPECT_TRUE(companion->checkpoints.empty());
  EXPECT_DOUBLE_EQ(r.diagnostic_elapsed(), 0.0);

  r.set_consent(true);
  r.set_foreground(false);
  frame();                             // the requested "startup" diagnostic needs the foreground
  r.transition("round_ready", 30, 2);  // no set open, in the background: queued at once
  EXPECT_TRUE(queued("diagnostic").empty());
  EXPECT_EQ(queued("timing").size(), 1u);
}

// --- the end of the program ---

TEST_F(DevPlaytestRecorder, QuittingWithAnOpenPartThatHoldsDropsQueuesThatPart) {
  store_settings("[privacy]\nsend_v1 = \"yes\"\n");
  DevPlaytest& r = launch();
  r.begin_round();
  open_set(r);
  r.drop(0, {0, 0}, true, 1, 3, 0);
  quit();
  const auto sets = queued("set");
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0]["data"]["complete"], false);
  EXPECT_EQ(sets[0]["data"]["drops"].size(), 1u);

  // An open part with nothing in it writes nothing, as at a pause.
  std::filesystem::remove_all(user_.path() / std::string(QUEUE_FOLDER));
  DevPlaytest& next = launch();
  open_set(next);
  quit();
  EXPECT_TRUE(queued("set").empty());
}

}  // namespace
}  // namespace dev::playtest::testing
