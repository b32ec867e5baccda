// The start-up window: when it closes, that it never opens again, and what enable, disable and
// enqueue do inside and outside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "diagnostics/uploads/outbox_names.hpp"
#include "upload_fixture.hpp"

namespace diagnostics::uploads::testing {
namespace {

using engine::test::ReceivedRequest;
using engine::test::ScriptedReply;

// The fixture starts its server once for the whole suite, so requests pile up from test to test.
// That is why these tests count with requests_since_setup() and not with the server's full list.
class RoundUploadWindow : public UploadFixture {};

TEST_F(RoundUploadWindow, ARequestRunningAtTheDeadlineIsCancelledAndItsFileStays) {
  put_record(id_of('a'));
  // With two records waiting, the single request seen further down also shows that they are sent
  // one at a time: the second waits while the first is unanswered.
  put_record(id_of('b'));
  // The server takes the record but never answers in time.
  server_->set_responder([](const ReceivedRequest&) { return ScriptedReply{200, "", true}; });
  RoundUpload* uploader = launch();
  // launch() puts the node into the tree, and that sets the deadline. The manual clock starts at
  // 1000 and frames do not move it, so the sum is exact.
  EXPECT_EQ(uploader->startup_deadline_ms(), clock_->ms + RoundUpload::STARTUP_UPLOAD_MS);
  uploader->set_enabled(true);
  frame();
  ASSERT_TRUE(frames_until([&] { return requests_since_setup().size() == 1; }));
  // One millisecond before the deadline the request must still be running; at the deadline itself
  // it must be gone. The deadline is thus the first moment outside the window.
  clock_->ms = uploader->startup_deadline_ms() - 1;
  frame();
  EXPECT_FALSE(uploader->in_flight().empty());
  clock_->ms += 1;
  frame();
  EXPECT_TRUE(uploader->in_flight().empty());
  EXPECT_FALSE(uploader->request()->busy());
  EXPECT_TRUE(uploader->pending().empty());
  // Zero is the stored mark of a closed window, the same value a node has before it enters the
  // tree.
  EXPECT_EQ(uploader->startup_deadline_ms(), 0);
  EXPECT_FALSE(uploader->is_processing());
  // Cancelling drops the in-memory list but leaves both files on disk: the one whose request was
  // cut off and the one that was never sent.
  EXPECT_TRUE(std::filesystem::exists(record(id_of('a'))));
  EXPECT_TRUE(std::filesystem::exists(record(id_of('b'))));
}

TEST_F(RoundUploadWindow, PauseRoundStartAndClockEachCloseItForGood) {
  enum class Closer { Pause, RoundStart, Clock };
  for (const Closer closer : {Closer::Pause, Closer::RoundStart, Closer::Clock}) {
    SCOPED_TRACE(static_cast<int>(closer));
    // The user folder lives as long as the test, not the loop pass. Without this, files of the
    // previous closer would spoil the count of two below.
    std::filesystem::remove_all(outbox());
    put_record(id_of('a'));
    RoundUpload* uploader = launch();
    switch (closer) {
      case Closer::Pause:  // the game's pause and resume
        uploader->app_paused();
        // Pausing closes the window and resuming must not reopen it, although the foreground flag
        // goes back to true. The shared check after the switch covers that.
        EXPECT_FALSE(uploader->foreground());
        uploader->app_resumed();  // only stores the flag
        EXPECT_TRUE(uploader->foreground());
        break;
      case Closer::RoundStart:
        uploader->finish_startup_upload();
        break;
      case Closer::Clock:
        // No frame runs between this step and the startup_open() check, so the check has to hold
        // from the clock alone.
        clock_->ms += RoundUpload::STARTUP_UPLOAD_MS;
        break;
    }
    EXPECT_FALSE(uploader->startup_open());
    // Consent given after closing lists nothing: the record put there before the launch stays
    // unsent too.
    uploader->set_enabled(true);
    engine::Json summary = {{"moves", 4}};
    uploader->enqueue(summary);  // stored, but for a later launch
    EXPECT_TRUE(uploader->pending().empty());
    EXPECT_FALSE(uploader->is_processing());
    for (int i = 0; i < 5; ++i) frame();
    // One file is the record from before the launch, the other the summary just enqueued.
    EXPECT_EQ(outbox_names().size(), 2u);
    quit(uploader);
    // Back to the clock's starting value, so the next pass launches at the same time as the first.
    clock_->ms = 1000;
  }
  // Checked once after the loop, because the count runs from SetUp and so covers the launches of
  // all three closers.
  EXPECT_TRUE(requests_since_setup().empty());
}

TEST_F(RoundUploadWindow, ARoundsSummaryLeavesAtTheNextLaunch) {
  RoundUpload* first = launch();
  first->set_enabled(true);
  first->finish_startup_upload();  // the round starts
  // Not const: enqueue() completes the object in place, adding "id" and "app_version". The test
  // needs that id to find the file.
  engine::Json summary = {{"generator", "neu"}, {"moves", 12}, {"score", 340}};
  first->enqueue(summary);  // its game over
  ASSERT_TRUE(summary.contains("id"));
  EXPECT_EQ(summary["app_version"], "9.8.7");
  const std::string id = summary["id"];
  ASSERT_TRUE(std::filesystem::exists(record(id)));
  // The file holds exactly the completed summary. The second half compares the request body with
  // the same text, so a record goes out byte for byte as it was stored.
  EXPECT_EQ(read_bytes(record(id)), engine::json_write(summary));
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_TRUE(requests_since_setup().empty());
  quit(first);

  RoundUpload* next = launch();
  next->set_enabled(true);
  // drain() moves the clock to the next attempt whenever no request is running. Plain frames would
  // wait for ever, since the clock stands still by itself.
  ASSERT_TRUE(drain(next));
  const auto sent = requests_since_setup();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, engine::json_write(summary));
  // The fixture's server answers with the id it found in the body, and that confirmation is what
  // lets the uploader delete the file.
  EXPECT_FALSE(std::filesystem::exists(record(id)));
}

TEST_F(RoundUploadWindow, OnlyARealRoundWithConsentLeavesARecordAtItsGameOver) {
  struct Case {
    const char* name;
    bool enabled;
    bool practice;
    int moves;
    bool stored;
  };
  const Case cases[] = {
      {"a played round", true, false, 31, true},
      {"no placement", true, false, 0, false},
      {"a developer session", true, true, 31, false},
      {"no consent", false, false, 31, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case leaves a record behind, which would otherwise be counted in the cases that
    // expect none.
    std::filesystem::remove_all(outbox());
    RoundUpload* uploader = launch();
    uploader->finish_startup_upload();  // the round's start
    uploader->set_enabled(c.enabled);
    // The values are positional: score 1250, combo 4, 12 lines, the moves, 1 board clear,
    // practice. The stored record puts moves ahead of score, so a mix-up would show in the text
    // below.
    const play::RoundEnded ended{1250, 4, 12, c.moves, 1, c.practice};
    uploader->game_over(ended);
    const auto names = outbox_names();
    // ASSERT and not EXPECT, because names[0] is read next and must exist.
    ASSERT_EQ(names.size(), c.stored ? 1u : 0u);
    if (c.stored) {
      // game_over() does not hand back the id it made, so it is taken from the file name. The
      // record inside must carry the same one.
      const std::string id(record_id_of(names[0]));
      EXPECT_EQ(read_bytes(outbox() / names[0]),
                R"({"generator":"neu","moves":31,"score":1250,"max_combo":4,"lines":12,)"
                R"("qualified_board_clears":1,"id":")" + id + R"(","app_version":"9.8.7"})");
    }
    quit(uploader);
  }
}

TEST_F(RoundUploadWindow, RecordsStoredInsideTheWindowJoinTheList) {
  put_record(id_of('a'));
  RoundUpload* uploader = launch();
  uploader->set_enabled(true);
  engine::Json summary = {{"moves", 1}};
  uploader->enqueue(summary);
  ASSERT_EQ(uploader->pending().size(), 2u);
  // The new record comes after the one found at enabling, whatever its id; the list is extended
  // and not sorted again.
  EXPECT_EQ(uploader->pending()[1], summary["id"].get<std::string>() + ".json");
  ASSERT_TRUE(drain(uploader));
  EXPECT_EQ(requests_since_setup().size(), 2u);
  EXPECT_TRUE(outbox_names().empty());
}

TEST_F(RoundUploadWindow, AnEnableBeforeEnteringTheTreeListsNothing) {
  put_record(id_of('a'));
  // Built by hand because launch() adds the node to the tree before returning, and here the enable
  // has to come first.
  auto node = std::make_unique<RoundUpload>(services());
  node->set_endpoint(endpoint());
  node->set_enabled(true);  // the deadline is still 0: the window counts as closed
  EXPECT_TRUE(node->pending().empty());
  RoundUpload* uploader = tree_.get_root()->add_child(std::move(node));
  // Entering the tree opens the window but does not make up for the missed listing. The old record
  // therefore stays on disk to the end, while the one enqueued now is sent.
  EXPECT_TRUE(uploader->startup_open());
  engine::Json summary = {{"moves", 2}};
  uploader->enqueue(summary);  // stored inside the window: still sent
  ASSERT_TRUE(drain(uploader));
  const auto sent = requests_since_setup();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, engine::json_write(summary));
  EXPECT_TRUE(std::filesystem::exists(record(id_of('a'))));
}

TEST_F(RoundUploadWindow, StartUpWithoutConsentEmptiesTheOutboxAndNothingElse) {
  put_record(id_of('a'));
  write_bytes(outbox() / (id_of('b') + ".json.tmp"), R"({"id":")");
  write_bytes(outbox() / "stray.txt", "x");
  // The link is made before its target is written, which a symbolic link allows. Emptying the
  // outbox must remove the link itself and leave the file it points to.
  std::filesystem::create_symlink(user() / "elsewhere.txt", outbox() / "link.json");
  std::filesystem::create_directories(outbox() / "sub");
  write_bytes(user() / "elsewhere.txt", "keep me");
  // The three legacy files lie beside the outbox, not in it, so a disable must leave them byte for
  // byte as they are.
  const std::string legacy = R"([{"generator":"neu","moves":1,"score":2,"max_combo":0,"lines":0,"qualified_board_clears":0}])";
  write_bytes(user() / RoundUpload::LEGACY_PATH, legacy);
  write_bytes(user() / RoundUpload::LEGACY_SALT, id_of('5'));
  write_bytes(user() / RoundUpload::LEGACY_DONE, "1");

  RoundUpload* uploader = launch();
  uploader->set_enabled(false);  // the start-up call for "no" or no choice yet
  EXPECT_EQ(outbox_names(), std::vector<std::string>{});
  EXPECT_TRUE(std::filesystem::is_directory(outbox() / "sub"));
  EXPECT_EQ(read_bytes(user() / "elsewhere.txt"), "keep me");
  EXPECT_EQ(read_bytes(user() / RoundUpload::LEGACY_PATH), legacy);
  EXPECT_EQ(read_bytes(user() / RoundUpload::LEGACY_SALT), id_of('5'));
  EXPECT_EQ(read_bytes(user() / RoundUpload::LEGACY_DONE), "1");

  engine::Json summary = {{"moves", 3}};
  uploader->enqueue(summary);  // disabled: nothing stored, the dictionary untouched
  // No "id" and no "app_version" were added: the consent check comes before the summary is
  // completed.
  EXPECT_EQ(summary, (engine::Json{{"moves", 3}}));
  EXPECT_EQ(outbox_names(), std::vector<std::string>{});
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_FALSE(uploader->is_processing());
}

TEST_F(RoundUploadWindow, ASecondEnableDoesNothingAtAll) {
  put_record(id_of('a'));
  RoundUpload* uploader = launch();
  uploader->set_enabled(true);
  // settle() looks before it runs a frame and would return at once if no request had started. This
  // frame gives the request its chance to start.
  frame();
  ASSERT_TRUE(settle(uploader));
  const std::int64_t next_attempt = uploader->next_attempt_ms();
  // A new record and a legacy list appear after the first enable. A second pass over the folder
  // would show up as a pending entry, a changed attempt time or a salt file.
  put_record(id_of('b'));
  write_bytes(user() / RoundUpload::LEGACY_PATH,
              R"([{"generator":"neu","moves":1,"score":2,"max_combo":0,"lines":0,"qualified_board_clears":0}])");
  uploader->set_enabled(true);
  EXPECT_TRUE(uploader->pending().empty());
  EXPECT_EQ(uploader->next_attempt_ms(), next_attempt);
  // Only the later record is left, because the first was confirmed and deleted before the second
  // enable.
  EXPECT_EQ(outbox_names(), std::vector<std::string>{id_of('b') + ".json"});
  EXPECT_FALSE(std::filesystem::exists(user() / RoundUpload::LEGACY_SALT));
}

TEST_F(RoundUploadWindow, WithdrawingConsentDeletesWhatItCanAndWarnsForTheRest) {
  put_record(id_of('a'));
  put_record(id_of('b'));
  put_record(id_of('c'));
  // Setting the flag needs rights and a file system that supports it. Where it fails the flag was
  // not set, so the skipped test leaves nothing that cleanup cannot delete.
  if (!make_immutable(record(id_of('b')), true)) GTEST_SKIP() << "no immutable files here";
  plinvor::test::WarningCapture log;
  RoundUpload* uploader = launch();
  uploader->set_enabled(true);
  uploader->set_enabled(false);
  // Cleared before the checks, so the temporary folder can be removed whatever they find and the
  // second disable can delete the file.
  make_immutable(record(id_of('b')), false);
  EXPECT_EQ(outbox_names(), std::vector<std::string>{id_of('b') + ".json"});
  // One failed file among three gives a single warning, and the file after it in the list is still
  // deleted.
  EXPECT_EQ(log.codes(),
            std::vector<std::string>{"Ausstehende Spieldaten konnten nicht gelöscht werden."});
  // A disable of a disabled uploader still runs in full.
  uploader->set_enabled(false);
  EXPECT_EQ(outbox_names(), std::vector<std::string>{});
  // Consent given again does not bring anything back.
  uploader->set_enabled(true);
  EXPECT_TRUE(uploader->pending().empty());
}

}  // namespace
}  // namespace diagnostics::uploads::testing
