/*
 * Checks a whole diagnostics session from open() to shutdown() against fake files, clock, log
 * hooks and a fake writer thread. open() looks for the marker of an earlier run, archives a
 * summary if it finds one, writes its own marker and starts the writer; sample() and record() then
 * queue entries, and shutdown() removes the marker if the log could be written. Tests read the log
 * after shutdown(), because entries are written later than they are queued. The last test repeats
 * the run with a real thread and clock.
 */
#include "diagnostics/diagnostics_session.hpp"

#include <gtest/gtest.h>

#include "diagnostics/clear_stage.hpp"
#include "diagnostics/diagnostic_writer.hpp"
#include "diagnostics/engine_capture.hpp"
#include "fakes.hpp"
#include "warning_capture.hpp"

namespace diagnostics {
namespace {

using namespace diagnostics::testing;

constexpr char kUserData[] = "/user";
constexpr char kFolder[] = "/user/marlune-diagnostics";
const std::string kMarker = std::string(kFolder) + "/active-session.json";
const std::string kCurrent = std::string(kFolder) + "/current.jsonl";
const std::string kUncleanSummary = std::string(kFolder) + "/last-unclean-short.txt";

// Hands out a copy of its public state, so a test changes the game by setting fields between
// calls.
class FakeGame final : public GameStateSource {
 public:
  GameState diagnostic_game_state() const override { return state; }
  GameState state;
};

class SessionTest : public ::testing::Test {
 protected:
  // Files, clock and hooks are the fixture's own, so a test can prepare them and look at them
  // afterwards. The launcher holds this and reads refuse_thread when it is called, so the flag
  // must be set before open().
  SessionServices services() {
    return {files,
            clock,
            std::make_shared<FakePlatform>(),
            std::make_shared<FakeArchives>(),
            hooks,
            [this] { return std::make_unique<DeferredThread>(events, refuse_thread); }};
  }

  // A second call replaces the session but keeps the files and clock, so the new session meets
  // what the last one left behind, as after a restart of the program.
  DiagnosticsSession& open() {
    session = std::make_unique<DiagnosticsSession>(kUserData, &game, services());
    session->open();
    return *session;
  }

  // Returns the entries of one kind in file order. A line without a type counts as an empty type
  // and does not throw.
  std::vector<Json> entries(const std::string& type) const {
    std::vector<Json> found;
    for (const Json& line : files->lines(kCurrent)) {
      if (line.value("type", "") == type) found.push_back(line);
    }
    return found;
  }

  std::vector<std::string> types() const {
    std::vector<std::string> kinds;
    for (const Json& line : files->lines(kCurrent)) kinds.push_back(line.value("type", ""));
    return kinds;
  }

  // Samples every `step` ms until `until`, with the given frame time.
  void play_until(std::int64_t until, std::int64_t step = 300, double frame = 0.016) {
    // Stops before a step that would pass the end: from 0 to 9500 in steps of 300, the last sample
    // is at 9300 and the next call goes on at 9600.
    while (clock->ms + step <= until) {
      clock->advance(step);
      session->sample(frame);
    }
  }

  std::shared_ptr<MemoryFileSystem> files = std::make_shared<MemoryFileSystem>();
  std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
  // Shared by the hooks and the thread, so that the order between the two can be checked in one
  // list.
  std::shared_ptr<EventLog> events = std::make_shared<EventLog>();
  std::shared_ptr<FakeLogHooks> hooks = std::make_shared<FakeLogHooks>(events);
  bool refuse_thread = false;
  FakeGame game;
  // Declared last and so destroyed first, while the game it points to and the fixture behind the
  // launcher are still alive.
  std::unique_ptr<DiagnosticsSession> session;
};

TEST_F(SessionTest, FirstStartRecordsAndACleanEndRemovesTheMarker) {
  DiagnosticsSession& s = open();
  EXPECT_EQ(s.folder(), kFolder);
  EXPECT_TRUE(s.ready_to_write());
  // The marker is on disk as soon as open() returns, so a crash at any later point leaves it
  // behind.
  EXPECT_EQ(files->get(kMarker), R"({"session":"2026-12-31T01:02:03-4242","version":"3.02"})");
  game.state.score = 7;
  s.checkpoint("Start");
  game.state.score = 8;  // the entry carries the state of its call, though written later
  s.shutdown();
  // The second call must do nothing, and a later record() is dropped. The exact list of three
  // types below proves both.
  s.shutdown();
  s.record("checkpoint", "too late");

  EXPECT_EQ(types(), (std::vector<std::string>{"session_start", "checkpoint", "session_end"}));
  const Json start = entries("session_start").at(0);
  EXPECT_EQ(start["session"], "2026-12-31T01:02:03-4242");
  EXPECT_EQ(start["message"], "Lokale Diagnose aktiv");
  EXPECT_EQ(start["state"]["previous_unclean"], false);
  EXPECT_EQ(start["state"]["previous_session"], "");
  EXPECT_EQ(start["state"]["version"], "3.02");
  EXPECT_EQ(start["state"]["gpu"], "Test GPU");
  EXPECT_EQ(entries("checkpoint").at(0)["state"]["board"], "initializing");
  EXPECT_EQ(entries("checkpoint").at(0)["state"]["score"], 7);
  EXPECT_EQ(entries("session_end").at(0)["message"], "Regulaer beendet");
  EXPECT_FALSE(files->get(kMarker).has_value());
  EXPECT_FALSE(files->get(kUncleanSummary).has_value());
  // The hook goes before the writer is stopped and joined.
  EXPECT_EQ(events->events, (std::vector<std::string>{"hook added", "thread started",
                                                      "hook removed", "thread joined"}));
}

// The order inside open() matters: the summary is made while the log holds just the old run, and
// the marker is replaced after the check. Replacing it first would lose the sign of the crash.
TEST_F(SessionTest, MarkerOfACrashedRunIsSummarisedBeforeItIsReplaced) {
  const std::string old_marker = R"({"session":"2026-12-30T10:00:00-7","version":"3.02"})";
  files->put(kMarker, old_marker);
  files->put(kCurrent, R"({"ms":5,"session":"old","type":"session_start","message":"x","state":{}})"
                       "\n");
  DiagnosticsSession& s = open();
  EXPECT_TRUE(s.previous_unclean());
  const std::string summary = files->get(kUncleanSummary).value_or("");
  EXPECT_NE(summary.find(R"("session":"old")"), std::string::npos);
  EXPECT_EQ(summary.find("4242"), std::string::npos);  // made before this run wrote anything
  EXPECT_NE(*files->get(kMarker), old_marker);
  s.shutdown();
  // The last session_start is taken because the log still begins with the one of the old run.
  const Json start = entries("session_start").back();
  EXPECT_EQ(start["state"]["previous_unclean"], true);
  EXPECT_EQ(start["state"]["previous_session"], old_marker);
}

// 4096 control bytes escape to about 24 KB; the old marker's text is cut as it stands in the
// line, so the start entry keeps all its data instead of becoming the truncation record.
TEST_F(SessionTest, DamagedMarkerTextIsCutAfterEscaping) {
  files->put(kMarker, std::string(kMarkerTextLimit, '\x01'));
  open();
  session->shutdown();
  const Json start = entries("session_start").at(0);
  EXPECT_EQ(start["state"]["previous_unclean"], true);
  EXPECT_EQ(start["state"]["gpu"], "Test GPU");
  const std::string previous = start["state"]["previous_session"];
  // One such byte is written as six characters, so 4096 / 6 = 682 of them fit, which take 4092
  // bytes in the line.
  EXPECT_EQ(previous, std::string(kMarkerTextLimit / 6, '\x01'));
  // The 2 allows for the quotes around the text.
  EXPECT_LE(compact_json(Json(previous)).size(), kMarkerTextLimit + 2);
}

// Something other than a file where the marker belongs (a FIFO, a folder, a link) is no sign of
// an unclean exit: it is named once, never read, replaced or deleted.
TEST_F(SessionTest, MarkerPathTakenByAnotherKindIsLeftAlone) {
  files->not_regular.insert(kMarker);
  // Set up before open(), so that warnings from every step of the session are caught.
  plinvor::test::WarningCapture warnings;
  DiagnosticsSession& s = open();
  EXPECT_FALSE(s.previous_unclean());
  EXPECT_FALSE(files->get(kUncleanSummary).has_value());
  s.shutdown();
  EXPECT_TRUE(warnings.has(kFileUnusable, kMarker));
  // Both open() and shutdown() deal with the marker path, but it is named a single time.
  EXPECT_EQ(warnings.codes().size(), 1u);
  EXPECT_EQ(entries("session_start").at(0)["state"]["previous_unclean"], false);
  EXPECT_FALSE(files->get(kMarker).has_value());
  EXPECT_EQ(files->temp_cleanups.front(), kMarker);
}

// A log path taken by a folder or FIFO writes nothing all run; it is named once, and the clean
// end still removes the marker, so the next start is not told of a crash. A log that cannot be
// opened for another reason is named too, but that is a write error and keeps the marker.
TEST_F(SessionTest, BlockedLogPathIsReportedAndTheMarkerStillGoes) {
  files->not_regular.insert(kCurrent);
  {
    // Lives in its own block so that it ends before the next capture begins and each one counts
    // the warnings of its own session.
    plinvor::test::WarningCapture warnings;
    DiagnosticsSession& s = open();
    s.checkpoint("a");
    s.shutdown();
    EXPECT_TRUE(warnings.has(kFileUnusable, kCurrent));
    EXPECT_EQ(warnings.codes().size(), 1u);
    EXPECT_FALSE(files->get(kMarker).has_value());
  }
  // The path is an ordinary file again, but opening it now fails. That counts as a write error,
  // and the marker must outlive the clean shutdown.
  files->not_regular.clear();
  files->refuse_open.insert(kCurrent);
  plinvor::test::WarningCapture warnings;
  DiagnosticsSession& s = open();
  s.checkpoint("a");
  s.shutdown();
  EXPECT_TRUE(warnings.has(kLogWriteFailed, kCurrent));
  EXPECT_EQ(warnings.codes().size(), 1u);
  EXPECT_TRUE(files->get(kMarker).has_value());
}

// Without a writer the session keeps running but has nowhere to put entries. record(),
// set_suspended() and shutdown() must still work, and the marker stays because no log was written.
TEST_F(SessionTest, WriterThreadThatCannotStartLeavesNoEntryAndKeepsTheMarker) {
  refuse_thread = true;
  DiagnosticsSession& s = open();
  EXPECT_FALSE(s.ready_to_write());
  EXPECT_TRUE(s.processing());
  auto* capture = dynamic_cast<DiagnosticEngineCapture*>(hooks->added.get());
  // Stops the test if the hook is of another type, since the next line would use a null pointer.
  ASSERT_NE(capture, nullptr);
  // The capture has no writer to pass engine messages to, so they go nowhere.
  EXPECT_EQ(capture->sink(), nullptr);
  s.record("checkpoint", "lost");
  s.set_suspended(true);
  s.shutdown();
  EXPECT_FALSE(files->get(kCurrent).has_value());
  EXPECT_TRUE(files->get(kMarker).has_value());
  // The hook is added before the thread is started, so it has to be removed even though the start
  // failed. There is no join, as no thread ran.
  EXPECT_EQ(events->events,
            (std::vector<std::string>{"hook added", "thread refused", "hook removed"}));
}

TEST_F(SessionTest, WriteFailureKeepsTheMarker) {
  DiagnosticsSession& s = open();
  // Refused after open(), so the marker exists already and the writer is running when its writes
  // begin to fail. The marker stays, and a next start would treat this run as unclean.
  files->refuse_open.insert(kCurrent);
  s.shutdown();
  EXPECT_TRUE(files->get(kMarker).has_value());
}

// With no folder there is no place for a log, so neither hook nor thread is set up and no marker
// is written. shutdown() still brings the session to its stopped state.
TEST_F(SessionTest, FolderThatCannotBeMadeLeavesTheSessionInert) {
  files->refuse_folders = true;
  DiagnosticsSession& s = open();
  EXPECT_FALSE(s.processing());
  EXPECT_FALSE(s.ready_to_write());
  s.record("checkpoint", "x");
  s.shutdown();
  EXPECT_TRUE(s.stopped());
  EXPECT_TRUE(events->events.empty());
  EXPECT_FALSE(files->get(kMarker).has_value());
}

TEST_F(SessionTest, SlowFramesAreRecordedOnSamplesAtMostOncePerSecond) {
  open();
  struct Frame {
    std::int64_t after_ms;
    double seconds;
  };
  // The calls fall at 1300, 1600, 1820, 2120 and 3120 ms. 1820 is 220 ms after the last sample and
  // is passed over; 2120 is a sample but 520 ms after the slow frame at 1600; 3120 is 1520 ms
  // after it and is recorded again.
  const std::vector<Frame> frames = {
      {1300, 0.016},  // first sample
      {300, 0.2},     // slow, on a sample: "200ms"
      {220, 0.2},     // no sample: under 250 ms since the last
      {300, 0.2},     // on a sample, but within 1000 ms of the last slow frame
      {1000, 0.13},   // "130ms"
  };
  for (const Frame& frame : frames) {
    clock->advance(frame.after_ms);
    session->sample(frame.seconds);
  }
  session->shutdown();
  std::vector<std::string> messages;
  for (const Json& e : entries("slow_frame")) messages.push_back(e["message"]);
  EXPECT_EQ(messages, (std::vector<std::string>{"200ms", "130ms"}));
  EXPECT_EQ(entries("slow_frame").at(0)["state"]["memory_mb"], 3.0);
}

// A busy state is reported when it has stayed the same for more than 8000 ms, and not again until
// something in it changes. The span from 8400 to 9300 would show a repeated report.
TEST_F(SessionTest, UnchangedBusyStateIsReportedOncePerSignature) {
  open();
  game.state.placement_animating = true;
  play_until(9500);
  game.state.director_moves = 1;  // a new signature may be reported again
  play_until(19000);
  // The state stays unchanged for over 10 seconds here too, but waiting for the player is no
  // stall.
  game.state.placement_animating = false;  // never reported while nothing is busy
  play_until(30000);
  session->shutdown();
  const auto stalled = entries("action_stalled");
  ASSERT_EQ(stalled.size(), 2u);
  EXPECT_EQ(stalled[0]["ms"], 8400);  // first sample more than 8000 ms after 300
  // The age is 8100 ms at this point and is shown in whole seconds.
  EXPECT_EQ(stalled[0]["message"], "Aktion seit 8s unveraendert, Hauptthread lebt");
  // The change is first seen by the sample at 9600, and the count starts there, not when the field
  // was set.
  EXPECT_EQ(stalled[1]["ms"], 9600 + 8100);
}

TEST_F(SessionTest, HeartbeatEntriesFollowEachOtherByMoreThanTwoSeconds) {
  open();
  play_until(7000);
  session->shutdown();
  std::vector<std::int64_t> times;
  for (const Json& e : entries("heartbeat")) times.push_back(e["ms"]);
  // Samples come every 300 ms. The one at 2100 is the first past 2000, and each further entry
  // needs more than 2000 ms since the last one, so 4200 is next and not 4100. 8400 would lie
  // beyond the end.
  EXPECT_EQ(times, (std::vector<std::int64_t>{2100, 4200, 6300}));
  EXPECT_EQ(entries("heartbeat").at(0)["message"], "Spielzustand");
}

// Sessions that are not yet open or already shut down must ignore the call. The early one shares
// the files with the open one, so an entry from it would show up in the same log.
TEST_F(SessionTest, PauseAndResumeAreRecordedOnlyWhileRecording) {
  DiagnosticsSession early(kUserData, &game, services());
  early.set_suspended(true);  // before opening: nothing
  DiagnosticsSession& s = open();
  s.set_suspended(true);
  s.set_suspended(false);
  s.shutdown();
  s.set_suspended(true);
  EXPECT_EQ(types(), (std::vector<std::string>{"session_start", "application_pause",
                                               "application_resume", "session_end"}));
  // Pause and resume carry no snapshot of the game.
  EXPECT_EQ(entries("application_pause").at(0)["state"], Json::object());
  EXPECT_EQ(entries("application_resume").at(0)["message"], "Betriebssystem-Status");
}

TEST_F(SessionTest, EngineCaptureRecordsErrorStreamLinesAndReports) {
  open();
  ASSERT_NE(hooks->added, nullptr);
  // Ordinary output is not recorded; the line marked as error output is, without its line feed.
  hooks->added->log_message("ordinary line", false);
  hooks->added->log_message("stderr line\n", true);
  engine::LogError warning;
  warning.function = "save";
  warning.file = "records.cpp";
  warning.line = 12;
  warning.code = "write failed";
  warning.kind = engine::LogKind::Warning;
  // Longer than the 6000 characters that are kept of a backtrace text.
  warning.backtrace = {std::string(10000, 't')};
  hooks->added->log_error(warning);
  // The same object is changed and passed again. The first entry must still show its own message
  // and backtrace, so the capture may not hold on to the object after the call returns.
  warning.rationale = "disk full";
  warning.backtrace.clear();
  hooks->added->log_error(warning);
  session->shutdown();

  ASSERT_EQ(entries("engine_stderr").size(), 1u);
  EXPECT_EQ(entries("engine_stderr")[0]["message"], "stderr line");
  EXPECT_EQ(entries("engine_stderr")[0]["state"], Json::object());
  const auto errors = entries("engine_error");
  ASSERT_EQ(errors.size(), 2u);
  // With no rationale the code serves as the message; once a rationale is set, it takes its place.
  EXPECT_EQ(errors[0]["message"], "write failed");
  EXPECT_EQ(errors[0]["state"]["kind"], 1);
  EXPECT_EQ(errors[0]["state"]["line"], 12);
  EXPECT_EQ(errors[0]["state"]["backtrace"][0], std::string(6000, 't'));
  EXPECT_EQ(errors[1]["message"], "disk full");
  EXPECT_EQ(errors[1]["state"]["backtrace"], Json::array());
}

// Three calls give one entry: a stage without cleared lines and a call without a session are both
// ignored, so callers need no check of their own.
TEST_F(SessionTest, ClearStageCarriesTheSnapshotAndTheClearedLines) {
  DiagnosticsSession& s = open();
  record_clear_stage(&s, "after_score", {0, {}, {}, 0});  // no line cleared: nothing
  record_clear_stage(nullptr, "after_score", {1, {2}, {}, 8});
  record_clear_stage(&s, "after_score", {2, {3}, {5}, 15});
  s.shutdown();
  const auto stages = entries("clear_stage");
  ASSERT_EQ(stages.size(), 1u);
  EXPECT_EQ(stages[0]["message"], "after_score");
  const Json& state = stages[0]["state"];
  EXPECT_EQ(state["stage"], "after_score");
  EXPECT_EQ(state["lines"], 2);
  EXPECT_EQ(state["rows"], Json::array({3}));
  EXPECT_EQ(state["columns"], Json::array({5}));
  EXPECT_EQ(state["cells"], 15);
  // The 34 members of the snapshot and the five of the stage are merged into one object. The sum
  // also shows that no name is used by both, as one would then overwrite the other.
  EXPECT_EQ(state.size(), 34u + 5u);
}

TEST_F(SessionTest, ExportWithoutAGameShowsAnEmptySnapshot) {
  DiagnosticsSession& s = open();
  // The game can be detached while the session is open. The report must then show an empty object
  // and not touch the old game.
  s.set_game(nullptr);
  EXPECT_NE(s.export_report().text.find("JETZT {}\n"), std::string::npos);
  s.set_game(&game);
  EXPECT_NE(s.export_report().text.find("JETZT {\"board\":\"initializing\""), std::string::npos);
}

// Runs with the real clock and a real thread, so it checks order and completeness but no times.
TEST(SessionThread, RealWriterThreadWritesTheWholeSession) {
  auto files = std::make_shared<MemoryFileSystem>();
  auto events = std::make_shared<EventLog>();
  FakeGame game;
  SessionServices services{files,
                           default_clock(),
                           std::make_shared<FakePlatform>(),
                           std::make_shared<FakeArchives>(),
                           std::make_shared<FakeLogHooks>(events),
                           [] { return std_thread_launcher(); }};
  DiagnosticsSession session(kUserData, &game, services);
  session.open();
  // The 50 checkpoints with the start and end entries fit into the queue of 128, so none is
  // dropped even if the writer is slow to get its turn.
  for (int i = 0; i < 50; ++i) {
    session.record("checkpoint", std::to_string(i));
    session.sample(0.016);
  }
  // Waits for the writer thread to end, so the log is complete and no longer changing when it is
  // read.
  session.shutdown();
  const auto lines = files->lines(kCurrent);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front()["type"], "session_start");
  EXPECT_EQ(lines.back()["type"], "session_end");
  // Checkpoints are counted by type because real time may add other entries, such as a heartbeat,
  // in between.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const Json& line) { return line["type"] == "checkpoint"; }),
            50);
  EXPECT_FALSE(files->get(kMarker).has_value());
}

}  // namespace
}  // namespace diagnostics
