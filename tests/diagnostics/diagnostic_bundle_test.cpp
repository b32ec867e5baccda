/*
 * Checks the text report and the zip export that DiagnosticBundle makes from a folder of JSON log
 * lines, with in-memory files, a fake clock and fake archives in place of the real ones. The tests
 * put logs into the folder, call summarize(), archive_unclean(), read_bounded() or export_files(),
 * and then search the resulting text by its headings. Those headings and their order are therefore
 * part of what is tested: a changed heading breaks the offsets used here as well as the full text
 * in the first test.
 */
#include "diagnostics/diagnostic_bundle.hpp"

#include <gtest/gtest.h>

#include "diagnostics/diagnostic_summary.hpp"
#include "fakes.hpp"

namespace diagnostics {
namespace {

using testing::FakeArchives;
using testing::FakeClock;
using testing::MemoryFileSystem;

constexpr char kFolder[] = "/user/marlune-diagnostics";
std::string in_folder(const char* name) {
  return join_path(kFolder, name);
}

// Builds one complete log line, line feed included, so that calls can be appended to form a file.
// The session is fixed to "S", which the expected texts below repeat.
std::string entry(const std::string& type, std::int64_t ms, const Json& state = Json::object(),
                  const std::string& message = "m") {
  return compact_json(Json{{"ms", ms},
                           {"session", "S"},
                           {"type", type},
                           {"message", message},
                           {"state", state}}) +
         "\n";
}

class BundleTest : public ::testing::Test {
 protected:
  BundleTest() { files.create_folders(kFolder); }

  // Returns the one line that follows a heading. When no line feed comes after it, the length
  // passed to substr is huge and the rest of the text is returned. "<missing>" keeps an absent
  // heading apart from an empty section.
  std::string section(const std::string& summary, const std::string& heading) {
    const std::size_t start = summary.find(heading + "\n");
    if (start == std::string::npos) return "<missing>";
    const std::size_t from = start + heading.size() + 1;
    return summary.substr(from, summary.find('\n', from) - from);
  }

  MemoryFileSystem files;
  FakeClock clock;
  FakeArchives archives;
  // Built from the three fakes, so it has to stay declared after them.
  DiagnosticBundle bundle{files, clock, archives};
};

TEST_F(BundleTest, EmptyFolderGivesTheEmptySummary) {
  EXPECT_EQ(bundle.summarize(kFolder),
            "PLINVOR KURZDIAGNOSE 3.02\n"
            "2026-12-31T01:02:03\n"
            "\n"
            "JETZT {}\n"
            "FEHLER\n"
            "\n"
            "LETZTES ANGEBOT\n"
            "\n"
            "LETZTER CLEAR\n"
            "\n"
            "LETZTE SCHRITTE\n");
}

// Unreadable lines of several kinds surround one good heartbeat, and that one has to be the whole
// list of steps. The bracket line has 20000 characters and is over the length bound, while the
// line of 10000 braces is under it. The current log also ends in a line that breaks off without a
// line feed, as when a write was interrupted.
TEST_F(BundleTest, DamagedLogsAreSkippedLineByLine) {
  std::string damaged;
  damaged += "not json at all\n";
  damaged += std::string(10000, '[') + std::string(10000, ']') + "\n";
  damaged += std::string(10000, '{') + "\n";
  damaged += "{\"type\":\"heartbeat\",\"message\":\"\xFF\xFE\"}\n";
  damaged += "\xC3\x28\xA0\xA1\n";
  damaged += "42\n[1,2]\n\n\n";
  damaged += "{\"type\":7,\"state\":[1]}\n";
  damaged += std::string(18001, 'x') + "\n";
  files.put(in_folder("previous.jsonl"), damaged);
  files.put(in_folder("current.jsonl"),
            damaged + entry("heartbeat", 9, {{"moves", 3}}) + "{\"type\":\"checkpo");

  const std::string summary = bundle.summarize(kFolder);
  // 16 is the length of the heading with its line feed.
  const std::string steps = summary.substr(summary.find("LETZTE SCHRITTE\n") + 16);
  EXPECT_EQ(steps,
            R"({"message":"m","ms":9,"session":"S","state":{"moves":3},"type":"heartbeat"})");
}

TEST_F(BundleTest, LinesUpToTheCharacterBoundAreRead) {
  for (std::size_t total : {18000u, 18001u}) {
    const std::string head = R"({"type":"checkpoint","message":")";
    // Two characters are taken off for the closing quote and brace, so the line has exactly the
    // wanted total without its line feed.
    const std::string line = head + std::string(total - head.size() - 2, 'a') + "\"}";
    ASSERT_EQ(line.size(), total);
    files.put(in_folder("current.jsonl"), line + "\n");
    const bool listed = bundle.summarize(kFolder).find("\"checkpoint\"") != std::string::npos;
    EXPECT_EQ(listed, total == 18000u);
  }
}

// The limit is 5 bytes. For "ab\ncde" the last five are "b\ncde"; with whole lines wanted,
// everything through the first line feed goes and "cde" is left.
TEST_F(BundleTest, ReadBoundedReturnsTheTailAndTrimsToWholeLines) {
  struct Case {
    std::string content;
    bool whole_lines;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"ab\ncd", true, "ab\ncd"},    // exactly the limit: whole
      {"ab\ncde", true, "cde"},      // one byte longer: the partial first line goes
      {"abc\nde\nfg", true, "fg"},   // dropped even when the tail starts a line
      {"abcdefgh", true, ""},        // no line feed in the tail
      {"abcdefgh", false, "defgh"},  // raw tail
  };
  for (const auto& c : cases) {
    files.put(in_folder("f"), c.content);
    EXPECT_EQ(bundle.read_bounded(in_folder("f"), 5, c.whole_lines), c.expected) << c.content;
  }
  // A missing file reads as empty text, the same as a file without content.
  EXPECT_EQ(bundle.read_bounded(in_folder("missing")), "");
}

// Five errors at 10 to 14 ms, the last one repeated, must leave the three at 12, 13 and 14. If the
// repeat counted as an error of its own, 12 would be pushed out. Five heartbeats fill the list of
// steps.
TEST_F(BundleTest, KeepsTheLatestDistinctErrorsAndSteps) {
  std::string log;
  log += entry("session_start", 1, {{"version", "3.02"}, {"os", "Linux"}, {"engine", "x"}});
  for (int i = 0; i < 5; ++i) log += entry("engine_error", 10 + i, {{"line", i}, {"kind", 1}});
  log += entry("engine_error", 14, {{"line", 4}, {"kind", 1}});  // same line again: listed once
  log += entry("generation", 20, {{"board", "5"}, {"ids", {1, 2, 3}}, {"generator_total_ms", 4}});
  log += entry("clear_stage", 30, {{"stage", "after_impact"}, {"lines", 2}}, "after_impact");
  for (int i = 0; i < 5; ++i) log += entry("heartbeat", 40 + i, {{"moves", i}, {"mode", "play"}});
  log += entry("puzzle_move", 50);  // not a summary kind
  files.put(in_folder("current.jsonl"), log);

  const std::string summary = bundle.summarize(kFolder, Json{{"moves", 7}});
  EXPECT_NE(summary.find("JETZT {\"moves\":7}\n"), std::string::npos);
  // The session start is the line right below the date, so the date serves as its heading. The
  // engine key is not kept in the state.
  EXPECT_EQ(section(summary, "2026-12-31T01:02:03"),
            R"({"message":"m","ms":1,"session":"S","state":{"os":"Linux","version":"3.02"},)"
            R"("type":"session_start"})");
  // The end offset of 8 covers the 7 characters of the error heading and the line feed before the
  // next heading.
  const std::string errors = summary.substr(
      summary.find("FEHLER\n") + 7, summary.find("LETZTES ANGEBOT") - summary.find("FEHLER\n") - 8);
  // Two line feeds between lines mean three errors.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2);
  EXPECT_NE(errors.find("\"ms\":12"), std::string::npos);
  EXPECT_EQ(errors.find("\"ms\":11"), std::string::npos);
  // The offer line has a shape of its own: its ms is the generator time 4, not the entry time 20,
  // and the missing moves, rhythm and rng appear as 0, an empty object and an empty text.
  EXPECT_EQ(
      section(summary, "LETZTES ANGEBOT"),
      R"({"board":"5","ids":[1,2,3],"moves":0,"ms":4,"rhythm":{},"rng":"","type":"generation"})");
  EXPECT_NE(section(summary, "LETZTER CLEAR").find("after_impact"), std::string::npos);
  const std::string steps = summary.substr(summary.find("LETZTE SCHRITTE\n") + 16);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), '\n'), 4);
  EXPECT_EQ(steps.find("clear_stage"), std::string::npos);  // pushed out, still the clear line
  EXPECT_EQ(steps.find("\"mode\""), std::string::npos);     // not a kept key
}

TEST_F(BundleTest, ErrorBlockIsCutButTheNextHeadingStaysOnItsOwnLine) {
  std::string log;
  for (int i = 0; i < 3; ++i)
    log += entry("engine_error", i, {{"backtrace", std::string(900, 'b')}});
  files.put(in_folder("current.jsonl"), log);
  const std::string summary = bundle.summarize(kFolder);
  const std::size_t block = summary.find("FEHLER\n") + 7;
  const std::size_t heading = summary.find("\nLETZTES ANGEBOT\n");
  // The block is cut at 1500 characters, and the line feed before the next heading is added after
  // the cut. Were it part of the cut text, the heading would run on from the last error.
  EXPECT_EQ(heading - block, 1500u);
}

TEST_F(BundleTest, UncleanSummaryReplacesTheOldOneUnlessItCannotBeDeleted) {
  const std::string path = in_folder("last-unclean-short.txt");
  files.put(path, "OLD SUMMARY");
  bundle.archive_unclean(kFolder);
  EXPECT_EQ(files.get(path)->find("OLD SUMMARY"), std::string::npos);
  EXPECT_EQ(files.get(path)->find("VORHER"), std::string::npos);

  // With deletion refused, the old text is still there when the new summary is made. It then
  // appears in a block of its own, marked as coming from an earlier unclean end, instead of
  // passing for the current one.
  files.put(path, "OLD SUMMARY");
  files.refuse_remove.insert(path);
  bundle.archive_unclean(kFolder);
  EXPECT_NE(files.get(path)->find("VORHER NICHT REGULAER BEENDET (kann auch vom Betriebssystem "
                                  "beendet worden sein)\nOLD SUMMARY\nLETZTES ANGEBOT"),
            std::string::npos);
}

TEST_F(BundleTest, PreviousBlockIsTheOldTailWithinItsBounds) {
  // 1800 two-byte characters: the last 1800 characters are 3600 bytes, cut to the first 900.
  std::string old = "head";
  for (int i = 0; i < 1800; ++i) old += "\xC3\xA4";
  const std::string block = previous_block_of(old);
  EXPECT_EQ(block.size(), 1800u);
  // Offset 4 skips "head", which lies outside the last 1800 characters. 900 characters of two
  // bytes give the 1800 bytes.
  EXPECT_EQ(block, old.substr(4, 1800));
}

// The summary comes first in the archive, and previous.jsonl is left out because it does not exist
// here.
TEST_F(BundleTest, ExportPacksTheExistingFilesInOrder) {
  files.put(in_folder("current.jsonl"), entry("heartbeat", 1));
  files.put(in_folder("active-session.json"), "{}");
  const DiagnosticExportResult result = bundle.export_files(kFolder);
  EXPECT_TRUE(result.saved);
  EXPECT_TRUE(result.zip_saved);
  EXPECT_EQ(result.path, in_folder("kurzdiagnose.txt"));
  EXPECT_EQ(*files.get(result.path), result.text);
  std::vector<std::string> names;
  for (const auto& member : archives.log->members) names.push_back(member.first);
  EXPECT_EQ(names,
            (std::vector<std::string>{"kurzdiagnose.txt", "current.jsonl", "active-session.json"}));
  EXPECT_EQ(archives.log->members[0].second, result.text);
}

TEST_F(BundleTest, ExportStopsAddingAfterTheFirstFailedMember) {
  for (const char* name : {"previous.jsonl", "current.jsonl", "active-session.json"}) {
    files.put(in_folder(name), "x\n");
  }
  // The summary cannot be written, yet the archive is still attempted, so saved and zip_saved are
  // reported apart.
  files.refuse_open.insert(in_folder("kurzdiagnose.txt"));
  archives.fail_add_at = 1;
  const DiagnosticExportResult result = bundle.export_files(kFolder);
  EXPECT_FALSE(result.saved);
  EXPECT_FALSE(result.zip_saved);
  // Three files are present but one member is kept: after the failed one no further file is added,
  // and the archive is closed all the same.
  EXPECT_EQ(archives.log->members.size(), 1u);
  EXPECT_TRUE(archives.log->closed);
}

}  // namespace
}  // namespace diagnostics
