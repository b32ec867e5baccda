// The whole export in a headless game paused over a round: asked for through the seam, the
// dialog after the wait, the "export" entry in the log and in the archive, the short report on
// the clipboard, the archive saved through the in-game save dialog, saved again over the first
// copy, and a cancelled save dialog.

#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "dev/export/diagnostic_export_dialogs.hpp"
#include "diagnostics/diagnostics_session.hpp"
#include "diagnostics/json_text.hpp"
#include "engine/dialogs/save_file_panel.hpp"
#include "engine/os/files.hpp"
#include "engine/os/os_info.hpp"
#include "export_test_support.hpp"
#include "game_harness.hpp"
#include "hostile_paths.hpp"

namespace dev {
namespace {

namespace fs = std::filesystem;
using game::testing::GameHarness;
using game::testing::TempFolder;
using testing::button_named;
using testing::click;
using testing::dialog_named;

std::optional<std::string> zip_member(const fs::path& archive, const char* name) {
  int error = 0;
  zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
  if (zip == nullptr) return std::nullopt;
  std::optional<std::string> bytes;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat(zip, name, 0, &stat) == 0) {
    if (zip_file_t* member = zip_fopen(zip, name, 0)) {
      std::string read(stat.size, '\0');
      if (zip_fread(member, read.data(), stat.size) == zip_int64_t(stat.size)) bytes = read;
      zip_fclose(member);
    }
  }
  zip_discard(zip);
  return bytes;
}

// The "export" entry among the lines, or null.
diagnostics::Json export_entry(const std::string& lines) {
  std::size_t start = 0;
  while (start < lines.size()) {
    const std::size_t end = lines.find('\n', start);
    const auto line = diagnostics::parse_json(lines.substr(start, end - start));
    if (line && line->is_object() && line->value("type", "") == kExportKind) return *line;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return nullptr;
}

// The writer takes its queue every 100 ms of wall time, while the harness's frames take none:
// waits (bounded) for the pass that the export's real 0.25 s would have waited for.
bool wait_for_logged_request(const fs::path& log) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (!export_entry(plinvor::test::file_bytes(log).value_or("")).is_null()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Saves through the in-game dialog into `folder`, confirming a replacement when asked.
void save_into(GameHarness& h, DiagnosticExportDialogs& dialogs, const fs::path& folder) {
  click(h.tree(), *button_named(*dialogs.report_dialog(), kSaveButtonName));
  auto* panel = dialog_named<engine::SaveFilePanel>(dialogs, kSaveDialogName);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->name_field()->get_text(), "Plinvor-Diagnose.zip");
  // 680 x 700, kept within 90 % of the 720 x 1280 window, centred.
  const engine::Control& box = *panel->panel();
  EXPECT_EQ(engine::Rect2(box.get_global_transform().xform(engine::Vector2{}), box.get_size()),
            engine::Rect2(36, 290, 648, 700));
  ASSERT_TRUE(panel->open_folder(folder));
  click(h.tree(), *panel->ok_button());
  if (engine::MessageDialog* confirm = panel->overwrite_dialog()) {
    click(h.tree(), *confirm->ok_button());
  }
  h.frames(1);
}

TEST(GameDiagnosticExport, PausedRoundCopiesTheShortReportAndSavesTheArchive) {
  TempFolder user_data;
  TempFolder places;
  GameHarness h(user_data.path());
  ASSERT_TRUE(h.start_round());
  h.tree().set_paused(true);
  auto* dialogs =
      dynamic_cast<DiagnosticExportDialogs*>(&h.game().components().diagnostic_export.get());
  ASSERT_NE(dialogs, nullptr);
  const fs::path folder = user_data.path() / diagnostics::kDiagnosticsFolderName;

  h.game().components().diagnostic_export.get().export_diagnostics();
  h.frames(14);  // 0.233 s
  EXPECT_EQ(dialogs->report_dialog(), nullptr);
  ASSERT_TRUE(wait_for_logged_request(folder / "current.jsonl"));
  h.frames(2);
  engine::MessageDialog* report = dialogs->report_dialog();
  ASSERT_NE(report, nullptr);
  EXPECT_TRUE(report->is_visible_in_tree());
  EXPECT_TRUE(h.tree().is_paused());

  // The request carries the paused game's snapshot, in the log and in the archive.
  const diagnostics::Json logged =
      export_entry(plinvor::test::file_bytes(folder / "current.jsonl").value_or(""));
  EXPECT_EQ(logged.value("message", ""), kExportMessage);
  EXPECT_EQ(logged["state"].value("mode", ""), "play");
  EXPECT_EQ(logged["state"].value("paused", false), true);
  const fs::path archive = folder / "Plinvor-Diagnose.zip";
  EXPECT_FALSE(export_entry(zip_member(archive, "current.jsonl").value_or("")).is_null());

  // Headless there is no clipboard to fill; the text changes all the same, and stays changed.
  const std::string short_report =
      plinvor::test::file_bytes(folder / "kurzdiagnose.txt").value_or("");
  ASSERT_FALSE(short_report.empty());
  ASSERT_TRUE(engine::clipboard_set("vorher"));
  engine::Button* copy = button_named(*report, kCopyButtonName);
  click(h.tree(), *copy);
  EXPECT_EQ(engine::clipboard_get(), "vorher");
  EXPECT_EQ(report->text_label()->get_text(), kCopiedText);
  // With a screen the short report lands on the clipboard, again on every press.
  h.tree().set_headless(false);
  click(h.tree(), *copy);
  EXPECT_EQ(engine::clipboard_get(), short_report);
  ASSERT_TRUE(engine::clipboard_set("dazwischen"));
  click(h.tree(), *copy);
  h.tree().set_headless(true);
  EXPECT_EQ(engine::clipboard_get(), short_report);
  EXPECT_EQ(report->text_label()->get_text(), kCopiedText);

  // Saved: a byte-identical copy and the success message above the report dialog.
  const std::string archive_bytes = plinvor::test::file_bytes(archive).value_or("");
  ASSERT_FALSE(archive_bytes.empty());
  const fs::path copy_path = places.path() / "Plinvor-Diagnose.zip";
  save_into(h, *dialogs, places.path());
  EXPECT_TRUE(plinvor::test::file_bytes(copy_path) == archive_bytes);
  engine::MessageDialog* saved = dialog_named(*dialogs, kSaveResultName);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->text_label()->get_text(), kSavedText);
  EXPECT_EQ(dialog_named<engine::SaveFilePanel>(*dialogs, kSaveDialogName), nullptr);
  click(h.tree(), *saved->ok_button());
  h.frames(1);

  // Saved again to the same place: the earlier copy there is replaced.
  plinvor::test::put_bytes(copy_path, "alte Kopie");
  save_into(h, *dialogs, places.path());
  EXPECT_TRUE(plinvor::test::file_bytes(copy_path) == archive_bytes);
  click(h.tree(), *dialog_named(*dialogs, kSaveResultName)->ok_button());
  h.frames(1);

  // Cancelled: the save dialog goes, the report dialog stays, nothing follows.
  click(h.tree(), *button_named(*report, kSaveButtonName));
  auto* panel = dialog_named<engine::SaveFilePanel>(*dialogs, kSaveDialogName);
  ASSERT_NE(panel, nullptr);
  click(h.tree(), *panel->cancel_button());
  h.frames(1);
  EXPECT_EQ(dialog_named<engine::SaveFilePanel>(*dialogs, kSaveDialogName), nullptr);
  EXPECT_EQ(dialog_named(*dialogs, kSaveResultName), nullptr);
  ASSERT_EQ(dialogs->report_dialog(), report);
  EXPECT_TRUE(report->is_visible_in_tree());
  EXPECT_EQ(engine::list_files(places.path()), (std::vector<std::string>{"Plinvor-Diagnose.zip"}));
}

}  // namespace
}  // namespace dev
