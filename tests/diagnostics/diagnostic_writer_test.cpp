/*
 * Checks the log writer: queueing, line format, size limits, rotation to previous.jsonl and the
 * watch over the main thread's heartbeat. Apart from the last test, no thread is started; the
 * tests call run_pass() themselves and move the fake clock, so the time of each written line is
 * exact. Lines go into a queue first and reach current.jsonl in the next pass, which is why the
 * file is read after run_pass().
 */
#include "diagnostics/diagnostic_writer.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "diagnostics/diagnostic_entry.hpp"
#include "fakes.hpp"

namespace diagnostics {
namespace {

using testing::FakeClock;
using testing::MemoryFileSystem;

constexpr char kFolder[] = "/user/marlune-diagnostics";
const std::string kCurrent = std::string(kFolder) + "/current.jsonl";
const std::string kPrevious = std::string(kFolder) + "/previous.jsonl";

class WriterTest : public ::testing::Test {
 protected:
  // The folder has to exist before a pass writes, since the writer loses the batch otherwise. The
  // 0 is the time from which the heartbeat's age is counted, so in the first stall test the age
  // equals the clock.
  WriterTest() {
    files->create_folders(kFolder);
    writer.configure(kFolder, "S", 0);
  }

  std::vector<std::string> types() const {
    std::vector<std::string> kinds;
    for (const Json& line : files->lines(kCurrent)) kinds.push_back(line.value("type", ""));
    return kinds;
  }

  // Passes every 100 ms from now until `until_ms`; returns the stall and recovery lines.
  std::vector<Json> watch_until(std::int64_t until_ms) {
    std::vector<Json> seen;
    // Remembers how many lines were there, so that just the ones appended by these passes are
    // returned. This holds as long as the log does not rotate during the watch.
    const std::size_t before = files->lines(kCurrent).size();
    while (clock->ms < until_ms) {
      clock->advance(100);
      writer.run_pass();
    }
    // Kept in a variable because both iterators below must come from the same vector.
    const auto all = files->lines(kCurrent);
    seen.assign(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    return seen;
  }

  std::shared_ptr<MemoryFileSystem> files = std::make_shared<MemoryFileSystem>();
  std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
  // Takes the shared files and clock, so it must be declared after them.
  DiagnosticWriter writer{files, clock};
};

// The queue holds 128 lines. Of 300 entries the first 172 are dropped, leaving messages 172 to
// 299, and the overflow line comes as the 129th with the number lost.
TEST_F(WriterTest, FullQueueKeepsNewestLinesAndCountsTheDropped) {
  for (int i = 0; i < 300; ++i) writer.enqueue("checkpoint", std::to_string(i));
  writer.run_pass();

  const auto lines = files->lines(kCurrent);
  ASSERT_EQ(lines.size(), 129u);
  EXPECT_EQ(lines.front()["message"], "172");
  EXPECT_EQ(lines[127]["message"], "299");
  EXPECT_EQ(lines.back()["type"], "queue_overflow");
  EXPECT_EQ(lines.back()["dropped"], 172);
  EXPECT_EQ(lines.back()["session"], "S");

  // The count starts again at the next pass.
  writer.enqueue("checkpoint", "next");
  writer.run_pass();
  EXPECT_EQ(types().back(), "checkpoint");
}

// An idle pass must not even open the log, as the count of opens shows.
TEST_F(WriterTest, PassWithNothingToWriteTouchesNoFile) {
  writer.run_pass();
  EXPECT_EQ(files->opens, 0);
  EXPECT_FALSE(files->get(kCurrent).has_value());
}

TEST_F(WriterTest, LineHasItsFiveMembersAndCutsTheMessage) {
  clock->ms = 77;
  writer.enqueue("heartbeat", std::string(3001, 'x'), Json{{"moves", 3}});
  writer.run_pass();
  const Json line = files->lines(kCurrent).at(0);
  EXPECT_EQ(line, (Json{{"ms", 77},
                        {"session", "S"},
                        {"type", "heartbeat"},
                        {"message", std::string(3000, 'x')},
                        {"state", {{"moves", 3}}}}));
}

// Deferred data is made when the pass writes, between the lines around it, with the time of the
// call; an entry whose data throws is lost alone.
TEST_F(WriterTest, DeferredEntriesKeepTheirPlaceAndTimeAndAreMadeByThePass) {
  int made = 0;
  clock->ms = 10;
  writer.enqueue("checkpoint", "a");
  writer.enqueue_deferred("checkpoint", "b", [&] {
    ++made;
    return Json{{"moves", 4}};
  });
  // The return type is spelled out because a body that just throws would be deduced as void.
  writer.enqueue_deferred("checkpoint", "lost", []() -> Json { throw std::runtime_error("x"); });
  clock->ms = 20;
  writer.enqueue("checkpoint", "c");
  // Nothing has been made yet: the function runs in the pass and not in the call that queued it.
  EXPECT_EQ(made, 0);

  clock->ms = 500;
  writer.run_pass();
  // The clock stands at 500 by now, but line "b" must still show 10, the time when it was queued.
  EXPECT_EQ(made, 1);
  const auto lines = files->lines(kCurrent);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["message"], "a");
  EXPECT_EQ(lines[1], (Json{{"ms", 10},
                            {"session", "S"},
                            {"type", "checkpoint"},
                            {"message", "b"},
                            {"state", {{"moves", 4}}}}));
  EXPECT_EQ(lines[2]["message"], "c");
}

// A line of exactly the limit passes; one byte more is replaced.
TEST_F(WriterTest, SizeGuardReplacesOnlyLinesOverTheLimit) {
  // Measures the line with an empty payload. Every 'a' then adds exactly one byte, as it needs no
  // escaping, and the times 0 and 5 both take one digit, so the payload length alone decides the
  // size.
  const std::size_t base = entry_line(0, 0, "S", "heartbeat", "m", Json{{"p", ""}}).size();
  for (std::size_t extra : {0u, 1u}) {
    const std::string payload(kLineSizeLimit - base + extra, 'a');
    const std::string line = entry_line(0, 5, "S", "heartbeat", "m", Json{{"p", payload}});
    const Json parsed = *parse_json(line);
    if (extra == 0) {
      EXPECT_EQ(line.size(), kLineSizeLimit);
      EXPECT_EQ(parsed["state"]["p"], payload);
    } else {
      // The state is replaced as a whole by a mark, while time and type survive, so the entry can
      // still be placed in the log.
      EXPECT_EQ(parsed["state"], (Json{{"payload_truncated", true}}));
      EXPECT_EQ(parsed["ms"], 5);
      EXPECT_EQ(parsed["type"], "heartbeat");
    }
  }
  // The replacement keeps the first 2000 characters of the message.
  const std::string long_line =
      entry_line(0, 0, "S", "x", std::string(2500, 'm'), Json{{"p", std::string(20000, 'a')}});
  // 2500 characters would pass the ordinary message limit of 3000, so the cut to 2000 comes from
  // the replacement.
  EXPECT_EQ((*parse_json(long_line))["message"], std::string(2000, 'm'));
}

// current.jsonl starts `missing` bytes short of the bound minus one line.
TEST_F(WriterTest, RotatesOnlyWhenTheNextLineWouldPassTheBound) {
  // The time is part of the line, so it must match the one used to compute the line size.
  clock->ms = 1;
  // The added byte is the line feed, which counts towards the bound.
  const std::size_t line_size = entry_line(1, 1, "S", "checkpoint", "m", Json::object()).size() + 1;
  for (std::size_t over : {0u, 1u}) {
    SCOPED_TRACE(over);
    files->put(kPrevious, "old previous\n");
    // With 0 over, the new line ends exactly at the bound and stays in the current file. With 1
    // over, the old log moves to previous.jsonl, replacing what was there, and the new line starts
    // a fresh file.
    const std::string old_current(DiagnosticWriter::MAX_BYTES - line_size + over, 'c');
    files->put(kCurrent, old_current);
    writer.enqueue("checkpoint", "m");
    writer.run_pass();
    if (over == 0) {
      EXPECT_EQ(files->get(kCurrent)->size(), DiagnosticWriter::MAX_BYTES);
      EXPECT_EQ(*files->get(kPrevious), "old previous\n");
    } else {
      EXPECT_EQ(*files->get(kPrevious), old_current);
      EXPECT_EQ(files->get(kCurrent)->size(), line_size);
    }
  }
  EXPECT_FALSE(writer.has_io_error());
}

TEST_F(WriterTest, StoppedBeatsGiveStallLinesEveryFiveSecondsThenOneRecovery) {
  // The message of this entry becomes the last operation named in the stall lines, cut from 450 to
  // 400 characters.
  writer.enqueue("checkpoint", std::string(450, 'o'));
  writer.run_pass();
  // The first line comes at an age of 2500 ms and further ones 5000 ms apart, so 13000 ms hold
  // those at 2500, 7500 and 12500.
  const auto stalls = watch_until(13000);
  ASSERT_EQ(stalls.size(), 3u);
  const std::int64_t expected_ms[] = {2500, 7500, 12500};
  for (std::size_t i = 0; i < stalls.size(); ++i) {
    EXPECT_EQ(stalls[i]["type"], "main_thread_stall");
    EXPECT_EQ(stalls[i]["ms"], expected_ms[i]);
    EXPECT_EQ(stalls[i]["age_ms"], expected_ms[i]);
    EXPECT_EQ(stalls[i]["last_operation"], std::string(400, 'o'));
    // No beat came yet: the last state is an empty object.
    EXPECT_EQ(stalls[i]["last_state"], Json::object());
  }

  // The beat arrives at 13000 but the line is written by the next pass, hence 13100 below. After
  // that the beat is fresh again and no further line follows.
  writer.beat(R"({"moves":4})");
  const auto after = watch_until(14000);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0], (Json{{"ms", 13100}, {"type", "heartbeat_recovered"}, {"session", "S"}}));
}

// The last beat is kept as text and parsed for the stall line. Text that does not parse becomes
// null, so the stall is still recorded.
TEST_F(WriterTest, StallLineCarriesTheLastBeatOrNullWhenItIsNotJson) {
  for (const auto& [snapshot, expected] : std::vector<std::pair<std::string, Json>>{
           {R"({"moves":4})", Json{{"moves", 4}}}, {"not json", Json(nullptr)}}) {
    writer.beat(snapshot);
    const auto stalls = watch_until(clock->ms + 2500);
    ASSERT_FALSE(stalls.empty());
    // In the second round the first new line is the recovery from the earlier stall, so the last
    // one is checked.
    EXPECT_EQ(stalls.back()["last_state"], expected);
  }
}

TEST_F(WriterTest, SuspensionAndStopEndAReportedStall) {
  watch_until(2500);
  // The open stall is closed with a recovery line, and the long pause that follows adds no stall,
  // although no beat arrives.
  writer.suspend(true);
  auto lines = watch_until(30000);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["type"], "heartbeat_recovered");

  // Resuming restarts the heartbeat: a stall needs another 2500 ms.
  writer.suspend(false);
  EXPECT_TRUE(watch_until(clock->ms + 2400).empty());
  EXPECT_EQ(watch_until(clock->ms + 100).size(), 1u);

  // The stall is still open here. The final pass writes the queued lines first and then closes the
  // stall, so the recovery line stands after session_end.
  writer.enqueue("session_end", "Regulaer beendet");
  writer.stop();
  clock->advance(100);
  // A true result tells the caller that the writer is done and needs no further pass.
  EXPECT_TRUE(writer.run_pass());
  const auto last = files->lines(kCurrent);
  EXPECT_EQ(last[last.size() - 2]["type"], "session_end");
  EXPECT_EQ(last.back()["type"], "heartbeat_recovered");
}

TEST_F(WriterTest, MissingFolderLosesTheBatchAndReportsIt) {
  // Shares the file system with the fixture's writer but points to a folder that was not created.
  DiagnosticWriter orphan{files, clock};
  orphan.configure("/nowhere", "S", 0);
  orphan.enqueue("checkpoint", "lost");
  orphan.run_pass();
  EXPECT_TRUE(orphan.has_io_error());
  EXPECT_FALSE(files->get("/nowhere/current.jsonl").has_value());
}

TEST_F(WriterTest, FailedRotationReportsAndLosesTheRestOfTheBatch) {
  // Ten bytes of room are too few for the next line, so the pass has to rotate before it can
  // write.
  const std::string old_current(DiagnosticWriter::MAX_BYTES - 10, 'c');
  files->put(kCurrent, old_current);
  files->refuse_truncate.insert(kCurrent);
  writer.enqueue("checkpoint", "a");
  writer.enqueue("checkpoint", "b");
  writer.run_pass();
  EXPECT_TRUE(writer.has_io_error());
  // The old log has already moved to previous.jsonl when the new file cannot be started. No old
  // line is lost, but neither "a" nor "b" is written.
  EXPECT_EQ(*files->get(kPrevious), old_current);
  EXPECT_FALSE(files->get(kCurrent).has_value());
}

// Four threads queue 20 lines each. The 80 lines stay below the queue size of 128, so none can be
// dropped even if the writer gets no turn before stop().
TEST(WriterThread, WritesEveryLineQueuedFromManyThreadsBeforeStop) {
  auto files = std::make_shared<MemoryFileSystem>();
  files->create_folders(kFolder);
  auto writer = std::make_shared<DiagnosticWriter>(files, default_clock());
  writer->configure(kFolder, "S", default_clock()->now_ms());
  // The lambda holds its own shared pointer, which keeps the writer alive for as long as the
  // thread runs.
  std::thread thread([writer] { writer->run(); });

  std::vector<std::thread> callers;
  for (int t = 0; t < 4; ++t) {
    callers.emplace_back([writer, t] {
      for (int i = 0; i < 20; ++i) {
        // Steps of 100 keep the numbers of the threads apart, so 80 different messages prove that
        // no line was lost.
        writer->enqueue("engine_stderr", std::to_string(t * 100 + i));
        writer->beat("{}");
      }
    });
  }
  // The callers are joined before stop(), so every line is queued by then. stop() in turn must
  // come before the join of the writer thread, whose loop would otherwise go on.
  for (auto& caller : callers) caller.join();
  writer->stop();
  thread.join();

  std::set<std::string> messages;
  for (const Json& line : files->lines(kCurrent)) {
    // Other kinds of line, such as a stall on a slow machine, are left out of the count.
    if (line.value("type", "") == "engine_stderr") messages.insert(line["message"]);
  }
  EXPECT_EQ(messages.size(), 80u);
  EXPECT_FALSE(writer->has_io_error());
}

}  // namespace
}  // namespace diagnostics
