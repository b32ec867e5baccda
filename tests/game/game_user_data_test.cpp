// The user-data folder under trouble, with whole headless game nodes: a second copy is refused
// and touches nothing; copies that cannot lock merge their saves; a save that fails (folder
// read-only, disk full) tells the player, calls no record a record, leaves the stored file as it
// was and is made good at the next save point; a deleted folder is made again; and whatever
// hostile thing stands at one of the game's paths is left alone without a hang.
//
// Cases that need another user (permissions bite only below root) or a mount of their own run
// in a child process forked before any game thread exists; they report their failures as text.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>

#include "board/records.hpp"
#include "diagnostics/diagnostic_bundle.hpp"
#include "diagnostics/diagnostics_session.hpp"
#include "engine/os/files.hpp"
#include "engine/render/label.hpp"
#include "shell/front_end_shell.hpp"
#include "game/second_copy_notice.hpp"
#include "game_harness.hpp"
#include "hostile_paths.hpp"
#include "shell/text/interface_language.hpp"
#include "warning_capture.hpp"

namespace game::testing {
namespace {

namespace fs = std::filesystem;
using plinvor::test::Hostile;

const board::Shape kSquare3 = board::shape_from_picture("###/###/###");
const board::Shape kSingle = board::shape_from_picture("#");

fs::path records_path(const fs::path& folder) {
  return folder / std::string(board::RECORDS_FILE_NAME);
}
fs::path diagnostics_folder(const fs::path& folder) {
  return folder / diagnostics::kDiagnosticsFolderName;
}

// What an earlier launch left: a best of 20, two runs and a few lines cleared.
board::Records earlier_records() {
  board::Records earlier;
  earlier.high_score = 20;
  earlier.score_records = {{20, 1}, {12, 0}};
  earlier.achievements.achievement_stats.lines_total = 5;
  return earlier;
}

void store_earlier_records(const fs::path& folder) {
  board::Records earlier = earlier_records();
  ASSERT_TRUE(board::RecordsFile(records_path(folder)).save_records(earlier, false));
}

TrioSource squares() {
  return scripted_trios({{kSquare3, kSquare3, kSquare3}, {kSquare3, kSquare3, kSquare3}});
}

// Three squares of a round of four; the fourth leaves nothing that fits: 36 points.
void play_until_last_drop(GameHarness& h) {
  ASSERT_TRUE(h.start_round());
  h.frames(30);
  h.drag_piece(0, {0, 0});
  h.drag_piece(1, {3, 0});
  h.drag_piece(2, {0, 3});
}
void last_drop_to_result(GameHarness& h) {
  h.drag_piece(0, {3, 3});
  ASSERT_TRUE(h.game().is_game_over());
  ASSERT_TRUE(h.frames_until([&] { return h.game().is_result_shown(); }, 200));
}

std::string result_title(Game& game) {
  shell::FrontEndShell* shell = game.shell();
  if (shell == nullptr || shell->result_overlay() == nullptr) return "<no result>";
  for (engine::Node* node : shell->result_overlay()->find_children("*")) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) return label->get_text();
  }
  return "<no title>";
}

std::string notice(Game& game) {
  return game.shell() != nullptr ? game.shell()->notice() : "<no shell>";
}

std::string translated(std::string_view german) {
  return shell::ui_text(german);
}

// Every file below `folder` with its bytes (links and other kinds by their kind).
std::map<std::string, std::string> folder_contents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    const std::string name = fs::relative(it->path(), folder).string();
    const fs::file_type type = it->symlink_status().type();
    contents[name] = type == fs::file_type::regular
                         ? plinvor::test::file_bytes(it->path()).value_or("<unreadable>")
                         : "<type " + std::to_string(int(type)) + ">";
  }
  return contents;
}

// Collects what a check found wrong, for a child process to hand back as text.
class Findings {
 public:
  template <class A, class B>
  void expect_eq(const A& got, const B& want, const std::string& what) {
    if (!(got == want)) {
      std::ostringstream line;
      line << what << ": got " << ::testing::PrintToString(got) << ", want "
           << ::testing::PrintToString(want) << "\n";
      text_ += line.str();
    }
  }
  void expect(bool holds, const std::string& what) {
    if (!holds) text_ += what + "\n";
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Runs `check` in a child forked now (before any game thread exists), as an ordinary user when
// `unprivileged` and this process is root; returns what the child found wrong ("" when all held,
// "skip: ..." when the child could not set itself up).
std::string in_child(bool unprivileged, const fs::path& folder,
                     const std::function<std::string()>& check) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return "no pipe";
  const bool drop = unprivileged && ::geteuid() == 0;
  if (drop && std::system(("chown -R 65534:65534 '" + folder.string() + "'").c_str()) != 0) {
    return "cannot hand the folder over";
  }
  const pid_t child = ::fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    ::close(pipe_ends[0]);
    std::string found;
    if (drop && (::setgid(plinvor::test::kNobody) != 0 || ::setuid(plinvor::test::kNobody) != 0)) {
      found = "cannot drop privileges";
    } else {
      found = check();
    }
    const bool written =
        ::write(pipe_ends[1], found.data(), found.size()) == static_cast<ssize_t>(found.size());
    ::_exit(written ? 0 : 1);
  }
  ::close(pipe_ends[1]);
  std::string found;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) found.append(buffer, n);
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) found += "child ended abnormally\n";
  if (drop && std::system(("chown -R 0:0 '" + folder.string() + "'").c_str()) != 0) {
    found += "cannot take the folder back\n";
  }
  return found;
}

// --- one running game per folder ------------------------------------------------------------

TEST(GameUserData, SecondCopyIsRefusedAndTouchesNothing) {
  TempFolder folder;
  store_earlier_records(folder.path());
  GameHarness first(folder.path(), {720, 1280}, squares());
  ASSERT_EQ(first.game().high_score(), 20);
  const fs::path marker = diagnostics_folder(folder.path()) / diagnostics::kMarkerName;
  const auto records_before = plinvor::test::file_bytes(records_path(folder.path()));
  const auto marker_before = plinvor::test::file_bytes(marker);
  ASSERT_TRUE(marker_before.has_value());
  {
    GameHarness second(folder.path());
    Game& g = second.game();
    auto* refused = dynamic_cast<SecondCopyNotice*>(g.find_child("SecondCopyNotice"));
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->text(), translated(ALREADY_RUNNING_NOTICE));
    EXPECT_EQ(g.high_score(), 0);  // the records were never read
    EXPECT_EQ(g.shell(), nullptr);
    second.frames(int(SecondCopyNotice::SHOW_SECONDS * 60) + 2);
    EXPECT_TRUE(second.tree().is_quit_requested());
  }
  // Neither the records nor the first copy's marker were read, archived or replaced.
  EXPECT_EQ(plinvor::test::file_bytes(records_path(folder.path())), records_before);
  EXPECT_EQ(plinvor::test::file_bytes(marker), marker_before);
  EXPECT_FALSE(fs::exists(diagnostics_folder(folder.path()) / diagnostics::kUncleanSummaryName));

  // The first copy plays on as if nothing happened.
  play_until_last_drop(first);
  last_drop_to_result(first);
  EXPECT_EQ(result_title(first.game()), translated("NEUER REKORD!"));
  first.close();

  // Its clean end leaves the lock file, which blocks nothing and is no sign of a crash.
  EXPECT_TRUE(fs::exists(folder.path() / INSTANCE_LOCK_NAME));
  EXPECT_FALSE(fs::exists(marker));
  GameHarness next(folder.path());
  EXPECT_EQ(next.game().high_score(), 36);
  EXPECT_EQ(next.game().find_child("SecondCopyNotice"), nullptr);
  EXPECT_FALSE(fs::exists(diagnostics_folder(folder.path()) / diagnostics::kUncleanSummaryName));
}

// Where no lock can be had (here a folder stands at the lock's path), two copies run side by
// side; each save reads the file first, so both runs and the better best score survive.
TEST(GameUserData, CopiesThatCannotLockMergeTheirSaves) {
  TempFolder folder;
  store_earlier_records(folder.path());
  fs::create_directory(folder.path() / INSTANCE_LOCK_NAME);
  plinvor::test::WarningCapture warnings;
  GameHarness a(folder.path(), {720, 1280}, squares());
  int deals = 0;
  GameHarness b(folder.path(), {720, 1280}, [&deals](board::BoardMask) {
    return deals++ == 0 ? std::vector<board::Shape>{kSingle, kSingle, kSingle}
                        : std::vector<board::Shape>{};
  });
  EXPECT_TRUE(warnings.has("Einzelstart-Sperre nicht verfügbar; das Spiel läuft ohne sie.",
                           (folder.path() / INSTANCE_LOCK_NAME).string()));
  play_until_last_drop(a);
  last_drop_to_result(a);  // 36, saved
  ASSERT_TRUE(b.start_round());
  b.frames(30);
  for (int i = 0; i < 3; ++i) b.drag_piece(i, {i, 0});  // 3 points, and no trio follows
  ASSERT_TRUE(b.game().is_game_over());
  b.frames(2);
  EXPECT_EQ(b.game().high_score(), 36);  // the save brought back what A had stored
  a.close();
  b.close();

  const board::Records stored = board::RecordsFile(records_path(folder.path())).load_records();
  EXPECT_EQ(stored.high_score, 36);
  EXPECT_EQ(stored.score_records,
            (std::vector<board::RunRecord>{{36, 0}, {20, 1}, {12, 0}, {3, 0}}));
}

// --- saves that fail ---------------------------------------------------------------------------

enum class Trouble { ReadOnly, DiskFull, Deleted };

const char* trouble_name(Trouble trouble) {
  switch (trouble) {
    case Trouble::ReadOnly:
      return "read-only folder";
    case Trouble::DiskFull:
      return "disk full";
    case Trouble::Deleted:
      return "folder deleted";
  }
  return "?";
}

// Fills the file system of `folder` to the last byte.
bool fill_up(const fs::path& folder) {
  const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  while (::write(fd, "f", 1) > 0) {
  }
  ::close(fd);
  return true;
}

// A round whose record comes in while the folder is in trouble: the notice appears, the result
// calls nothing a record, the stored file stays as it was; once the trouble is gone, the next
// save point (here the shutdown, as the best score rose) stores everything earned.
std::string round_under(Trouble trouble, const fs::path& folder) {
  Findings found;
  store_earlier_records(folder);
  {
    GameHarness h(folder, {720, 1280}, squares());
    play_until_last_drop(h);
    const auto stored_before = plinvor::test::file_bytes(records_path(folder));
    switch (trouble) {
      case Trouble::ReadOnly:
        found.expect(::chmod(folder.c_str(), 0555) == 0, "chmod");
        break;
      case Trouble::DiskFull:
        found.expect(fill_up(folder), "fill the disk");
        break;
      case Trouble::Deleted:
        fs::remove_all(folder);
        break;
    }
    last_drop_to_result(h);
    if (trouble == Trouble::Deleted) {
      // Nothing failed: the save made the folder again and holds every record.
      found.expect_eq(notice(h.game()), std::string(), "notice");
      found.expect_eq(result_title(h.game()), translated("NEUER REKORD!"), "title");
    } else {
      found.expect_eq(notice(h.game()), translated(SAVE_FAILED_NOTICE), "notice");
      found.expect_eq(result_title(h.game()), translated("Game Over"), "title");
      found.expect_eq(plinvor::test::file_bytes(records_path(folder)), stored_before,
                      "stored file after the failed save");
      for (const std::string& name : engine::list_files(folder)) {
        found.expect(name.find(".tmp-") == std::string::npos, "left behind: " + name);
      }
      found.expect_eq(h.game().high_score(), 36, "best in memory");
    }
    if (trouble == Trouble::ReadOnly) found.expect(::chmod(folder.c_str(), 0755) == 0, "chmod");
    if (trouble == Trouble::DiskFull) fs::remove(folder / "filler");
  }
  board::RecordsFile file(records_path(folder));
  const board::Records stored = file.load_records();
  found.expect_eq(file.last_load(), board::StoredRecords::Loaded, "load after the trouble");
  found.expect_eq(stored.high_score, 36, "best on disk");
  found.expect_eq(stored.score_records, std::vector<board::RunRecord>{{36, 0}, {20, 1}, {12, 0}},
                  "runs on disk");
  found.expect_eq(stored.achievements.achievement_stats.lines_total, std::int64_t{5},
                  "lines on disk");
  return found.text();
}

TEST(GameUserData, FailedSavesAreToldAndMadeGoodAtTheNextSavePoint) {
  for (Trouble trouble : {Trouble::ReadOnly, Trouble::DiskFull, Trouble::Deleted}) {
    SCOPED_TRACE(trouble_name(trouble));
    TempFolder scratch;
    const fs::path folder = scratch.path() / "user";
    fs::create_directories(folder);
    std::string found;
    if (trouble == Trouble::ReadOnly) {
      // Permissions bind an ordinary user only.
      found = in_child(true, folder, [&] { return round_under(trouble, folder); });
    } else if (trouble == Trouble::DiskFull) {
      // A small file system of the test's own, in a mount namespace of its own.
      found = in_child(false, folder, [&]() -> std::string {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=2m") != 0) {
          return "skip: no mount of a small file system here";
        }
        return round_under(trouble, folder);
      });
      if (found.rfind("skip:", 0) == 0) {
        // The records' own tests cover a full disk through the write seam.
        std::cout << "[ SKIPPED  ] " << found << "\n";
        continue;
      }
    } else {
      found = round_under(trouble, folder);
    }
    EXPECT_EQ(found, "");
  }
}

// --- hostile things at the game's paths ---------------------------------------------------------

struct HostilePath {
  const char* name;
  std::string (*relative)();
};

std::string under_diagnostics(const char* name) {
  return std::string(diagnostics::kDiagnosticsFolderName) + "/" + name;
}

const HostilePath kPaths[] = {
    {"records", [] { return std::string(board::RECORDS_FILE_NAME); }},
    {"lock", [] { return std::string(INSTANCE_LOCK_NAME); }},
    {"marker", [] { return under_diagnostics(diagnostics::kMarkerName); }},
    {"current_log", [] { return under_diagnostics("current.jsonl"); }},
    {"previous_log", [] { return under_diagnostics("previous.jsonl"); }},
    {"unclean_summary", [] { return under_diagnostics(diagnostics::kUncleanSummaryName); }},
    {"diagnostics_folder", [] { return std::string(diagnostics::kDiagnosticsFolderName); }},
};

class HostilePathTest : public ::testing::TestWithParam<HostilePath> {};

// A folder as an unclean earlier run left it, so that every path is read or written at the
// start: records, a marker, both logs and a summary.
void lay_out_unclean_folder(const fs::path& folder) {
  const fs::path diag = diagnostics_folder(folder);
  fs::create_directories(diag);
  store_earlier_records(folder);
  plinvor::test::put_bytes(diag / diagnostics::kMarkerName,
                           R"({"session":"2026-12-30T10:00:00-7","version":"3.02"})");
  const std::string line =
      R"({"message":"x","ms":5,"session":"old","state":{},"type":"checkpoint"})"
      "\n";
  plinvor::test::put_bytes(diag / "current.jsonl", line);
  plinvor::test::put_bytes(diag / "previous.jsonl", line);
  plinvor::test::put_bytes(diag / diagnostics::kUncleanSummaryName, "PLINVOR KURZDIAGNOSE 3.02\n");
}

// Each hostile kind at this path: the game starts (a blocking open would hang it; the alarm
// ends the run instead), no decoy outside the folder changes by a byte, what was planted is
// still there as it was, and a warning names the path.
TEST_P(HostilePathTest, GameStartsAndLeavesItAlone) {
  const HostilePath& where = GetParam();
  const bool folder_path = where.name == std::string("diagnostics_folder");
  for (Hostile kind : plinvor::test::all_hostile_kinds()) {
    if (folder_path && kind == Hostile::Folder) continue;  // what belongs there
    SCOPED_TRACE(plinvor::test::hostile_name(kind));
    TempFolder scratch;
    const fs::path folder = scratch.path() / "user";
    const fs::path decoys = scratch.path() / "decoys";
    fs::create_directories(decoys);
    plinvor::test::put_bytes(decoys / "decoy", "[records]\nhigh_score = 31337\n");
    lay_out_unclean_folder(folder);
    const fs::path path = folder / where.relative();
    // A folder's link points at a folder of decoys, which nothing may write into.
    const fs::path decoy = folder_path ? decoys : decoys / "decoy";
    if (!plinvor::test::plant(kind, path, decoy)) continue;  // no device nodes here
    const auto decoys_before = folder_contents(decoys);
    const fs::file_type planted = plinvor::test::kind_at(path);

    const std::string found =
        in_child(kind == Hostile::Unreadable, scratch.path(), [&]() -> std::string {
          Findings findings;
          plinvor::test::WarningCapture warnings;
          // A hang never ends; a start under ThreadSanitizer on a busy machine took 16-20 s.
          ::alarm(90);
          const auto started = std::chrono::steady_clock::now();
          {
            GameHarness h(folder);
            h.frames(10);
            findings.expect(h.game().shell() != nullptr, "the home page did not come up");
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - started);
            std::printf("[ started  ] %s at %s in %lld ms\n", plinvor::test::hostile_name(kind),
                        where.name, static_cast<long long>(took.count()));
            std::fflush(stdout);
          }
          ::alarm(0);
          bool named = false;
          for (const auto& warning : warnings.warnings()) {
            named |= warning.rationale.find(path.string()) != std::string::npos;
          }
          findings.expect(named, "no warning names " + path.string());
          // An unreadable marker is still a marker of ours: replaced, then removed at the end.
          if (kind != Hostile::Unreadable || where.name != std::string("marker")) {
            findings.expect_eq(plinvor::test::kind_at(path), planted, "what was planted");
          }
          return findings.text();
        });
    EXPECT_EQ(found, "");
    EXPECT_EQ(folder_contents(decoys), decoys_before);
    if (kind == Hostile::Unreadable && where.name == std::string("records")) {
      // Untouched: the bytes with mode 000, as planted.
      EXPECT_EQ(::chmod(path.c_str(), 0644), 0);
      EXPECT_EQ(plinvor::test::file_bytes(path), "x = 1\n");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachPath, HostilePathTest, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
