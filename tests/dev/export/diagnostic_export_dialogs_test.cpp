// The export's dialogs against an in-memory diagnostics session and a scripted save dialog:
// the session's absence, the archive's failure, the copy's failure and the dialogs' sizes.

#include "dev/export/diagnostic_export_dialogs.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/gui.hpp"
#include "export_test_support.hpp"
#include "fakes.hpp"

namespace dev {
namespace {

using namespace diagnostics::testing;
using testing::button_named;
using testing::click;
using testing::dialog_named;

// Where the dialogs look for the finished archive; the copy test puts its own bytes here.
const std::string kArchive = "/user/marlune-diagnostics/Plinvor-Diagnose.zip";
const std::string kChosen = "/home/spieler/Downloads/Bericht.zip";

// Answers inside ask, before it returns, so a click on the save button has its result at once and
// the tests need no frames in between. Requests are kept to check what was asked, or that nothing
// was.
class ScriptedSaveDialog final : public engine::SaveFileDialog {
 public:
  void ask(const engine::SaveFileRequest& request,
           std::function<void(const engine::SaveFileAnswer&)> done) override {
    requests.push_back(request);
    // Calling an empty std::function would throw, so a request without a callback is only
    // recorded.
    if (done) done(answer);
  }
  // Each request gets this answer until a test replaces it.
  engine::SaveFileAnswer answer{false, kChosen};
  std::vector<engine::SaveFileRequest> requests;
};

// Session and dialogs share one in-memory file system, so what the session writes is what the
// dialogs read and copy. The tests change the shared fakes to bring about failures.
class ExportDialogs : public ::testing::Test {
 protected:
  ExportDialogs() : gui(tree) {
    tree.set_paused(true);  // everything below must work paused
    files->create_folders("/home/spieler/Downloads");
  }

  // The tree owns the session; the returned pointer is good only while the node lives. The thread
  // factory captures the fixture, so the session must not outlive it.
  diagnostics::RunDiagnostics* add_session() {
    diagnostics::SessionServices services{
        files,
        std::make_shared<FakeClock>(),
        std::make_shared<FakePlatform>(),
        archives,
        std::make_shared<FakeLogHooks>(events),
        [this] { return std::make_unique<DeferredThread>(events, false); }};
    return tree.get_root()->add_child(
        std::make_unique<diagnostics::RunDiagnostics>("/user", nullptr, services));
  }
  // A null session is allowed and stands for a game without diagnostics. The clipboard always
  // reports success and collects each text, so a second copy would show up as a second entry.
  DiagnosticExportDialogs* add_dialogs(diagnostics::RunDiagnostics* session) {
    DiagnosticExportDialogs::Services services;
    services.files = files;
    services.save_dialog = save_dialog;
    services.clipboard = [this](std::string_view text) {
      clipboard.emplace_back(text);
      return true;
    };
    return tree.get_root()->add_child(
        std::make_unique<DiagnosticExportDialogs>(session, std::move(services)));
  }
  // The report dialog after a whole export, the wait included.
  engine::MessageDialog* export_report(DiagnosticExportDialogs& dialogs) {
    // The report appears only after a wait, for which 20 frames, a third of a second, are enough.
    // The result is null if no report came up, so callers check it first.
    dialogs.export_diagnostics();
    frames(20);
    return dialogs.report_dialog();
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) tree.process_frame(1.0 / 60.0);
  }

  std::shared_ptr<MemoryFileSystem> files = std::make_shared<MemoryFileSystem>();
  std::shared_ptr<FakeArchives> archives = std::make_shared<FakeArchives>();
  std::shared_ptr<EventLog> events = std::make_shared<EventLog>();
  std::shared_ptr<ScriptedSaveDialog> save_dialog = std::make_shared<ScriptedSaveDialog>();
  std::vector<std::string> clipboard;
  // Members are destroyed in reverse order: the gui goes before the tree it was built from, and
  // the tree with its nodes goes before the services and clipboard that their callbacks use.
  engine::SceneTree tree;
  engine::Gui gui;
};

TEST_F(ExportDialogs, NoSessionOrOneGoneDuringTheWaitShowsNothing) {
  DiagnosticExportDialogs* without = add_dialogs(nullptr);
  without->export_diagnostics();
  frames(30);
  EXPECT_EQ(without->get_child_count(), 0);

  for (const bool removed : {true, false}) {
    SCOPED_TRACE(removed ? "session node removed" : "session shut down");
    diagnostics::RunDiagnostics* session = add_session();
    DiagnosticExportDialogs* dialogs = add_dialogs(session);
    dialogs->export_diagnostics();
    // Five frames end inside the wait. The 30 that follow exceed the 20 that a normal export is
    // given, so a report that was merely late would be seen.
    frames(5);
    if (removed) {
      tree.get_root()->remove_child(session);
    } else {
      session->shutdown();
    }
    frames(30);
    EXPECT_EQ(dialogs->report_dialog(), nullptr);
    EXPECT_EQ(dialogs->get_child_count(), 0);
    tree.get_root()->remove_child(dialogs);
    // In the other case the session has already left the tree.
    if (!removed) tree.get_root()->remove_child(session);
  }
}

TEST_F(ExportDialogs, WithoutAWholeArchiveOnlyTheShortReportIsOffered) {
  // Must be set before the export runs, since the archive is opened during it.
  archives->fail_open = true;
  diagnostics::RunDiagnostics* session = add_session();
  DiagnosticExportDialogs* dialogs = add_dialogs(session);
  engine::MessageDialog* report = export_report(*dialogs);
  ASSERT_NE(report, nullptr);
  engine::Button* save = button_named(*report, kSaveButtonName);
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(save->is_disabled());
  // A disabled button must swallow the click, so the save dialog is never asked.
  click(tree, *save);
  EXPECT_TRUE(save_dialog->requests.empty());

  click(tree, *button_named(*report, kCopyButtonName));
  const std::optional<std::string> short_report =
      files->get("/user/marlune-diagnostics/kurzdiagnose.txt");
  ASSERT_TRUE(short_report.has_value());
  EXPECT_EQ(clipboard, (std::vector<std::string>{*short_report}));
  EXPECT_EQ(report->text_label()->get_text(), kCopiedText);
  EXPECT_TRUE(report->is_visible());

  // The request reached the log with its message.
  tree.get_root()->remove_child(session);
  bool logged = false;
  // The request may stand on any line of the log. Lines lacking a key yield the empty default and
  // do not match.
  for (const diagnostics::Json& line : files->lines("/user/marlune-diagnostics/current.jsonl"))
    logged |= line.value("type", "") == kExportKind && line.value("message", "") == kExportMessage;
  EXPECT_TRUE(logged);
}

TEST_F(ExportDialogs, AFailedCopySaysSoAndTheReportDialogStaysForAnotherTry) {
  DiagnosticExportDialogs* dialogs = add_dialogs(add_session());
  engine::MessageDialog* report = export_report(*dialogs);
  ASSERT_NE(report, nullptr);
  // Known bytes, put in place after the export has ended, make the final comparison exact. The
  // copy is 5000 bytes long and its error is set at 1000, so it breaks off midway, and no partial
  // file may remain at the target.
  const std::string archive(5000, 'z');
  files->put(kArchive, archive);
  files->write_error_at[kChosen] = 1000;

  click(tree, *button_named(*report, kSaveButtonName));
  ASSERT_EQ(save_dialog->requests.size(), 1u);
  // Refers into the vector of requests, which the next save click may reallocate, so it must not
  // be used after that.
  const engine::SaveFileRequest& asked = save_dialog->requests[0];
  EXPECT_EQ(asked.dialog_name, kSaveDialogName);
  EXPECT_EQ(asked.title, "Diagnose-ZIP speichern");
  EXPECT_EQ(asked.proposed_name, "Plinvor-Diagnose.zip");
  EXPECT_EQ(asked.filters, (std::vector<std::string>{"*.zip"}));
  EXPECT_EQ(asked.filter_description, "ZIP-Diagnose");
  EXPECT_EQ(asked.media_type, "application/zip");
  EXPECT_TRUE(asked.allow_folder_change);
  EXPECT_TRUE(asked.folder.empty());

  engine::MessageDialog* failed = dialog_named(*dialogs, kSaveResultName);
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->text_label()->get_text(), kSaveFailedText);
  EXPECT_EQ(failed->title_label()->get_text(), kReportTitle);
  EXPECT_EQ(failed->panel()->get_size(), DiagnosticExportDialogs::RESULT_SIZE);
  EXPECT_FALSE(files->get(kChosen).has_value());
  click(tree, *failed->ok_button());
  frames(1);
  EXPECT_EQ(dialog_named(*dialogs, kSaveResultName), nullptr);
  // The same dialog object must still be there, not a new one built after the failure.
  ASSERT_EQ(dialogs->report_dialog(), report);
  EXPECT_TRUE(report->is_visible());

  files->write_error_at.clear();
  click(tree, *button_named(*report, kSaveButtonName));
  engine::MessageDialog* saved = dialog_named(*dialogs, kSaveResultName);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->text_label()->get_text(), kSavedText);
  EXPECT_EQ(files->get(kChosen), archive);

  // Cancelling the save dialog changes nothing.
  save_dialog->answer = engine::SaveFileAnswer{};
  // The earlier result has to be gone before the next click, or the null check below would find
  // the old dialog instead of proving that no new one came.
  click(tree, *saved->ok_button());
  frames(1);
  click(tree, *button_named(*report, kSaveButtonName));
  EXPECT_EQ(dialog_named(*dialogs, kSaveResultName), nullptr);
  EXPECT_TRUE(report->is_visible());
}

// 660 wide, or the visible width less 24 on a narrower screen; always 380 high.
TEST_F(ExportDialogs, ReportDialogFitsTheScreenAndOkRemovesIt) {
  struct Screen {
    engine::Vector2i viewport;
    engine::Vector2 panel;
  };
  // On the 720 wide screen 720 - 24 = 696 exceeds 660, so the panel keeps 660. On the 400 wide one
  // 400 - 24 = 376 is the smaller and wins.
  for (const Screen& screen : {Screen{{720, 1280}, {660, 380}}, Screen{{400, 700}, {376, 380}}}) {
    SCOPED_TRACE(screen.viewport.x);
    tree.set_viewport_size(screen.viewport);
    diagnostics::RunDiagnostics* session = add_session();
    DiagnosticExportDialogs* dialogs = add_dialogs(session);
    engine::MessageDialog* report = export_report(*dialogs);
    ASSERT_NE(report, nullptr);
    frames(1);
    const engine::Control& panel = *report->panel();
    EXPECT_EQ(panel.get_size(), screen.panel);
    // Going through the global transform includes the offsets of all parents. The panel's middle
    // must be the screen's: (360, 640) on the first, (200, 350) on the second.
    const engine::Vector2 centre = panel.get_global_transform().xform(panel.get_size() * 0.5f);
    EXPECT_EQ(centre, engine::Vector2(float(screen.viewport.x), float(screen.viewport.y)) * 0.5f);
    EXPECT_EQ(report->get_name(), kReportDialogName);
    EXPECT_EQ(report->title_label()->get_text(), kReportTitle);
    EXPECT_EQ(report->text_label()->get_text(), kReportText);
    click(tree, *report->ok_button());
    frames(1);
    EXPECT_EQ(dialogs->report_dialog(), nullptr);
    EXPECT_EQ(dialogs->get_child_count(), 0);
    // Both nodes go, so the next screen starts with a new session and no leftover dialogs under
    // the root.
    tree.get_root()->remove_child(dialogs);
    tree.get_root()->remove_child(session);
  }
}

}  // namespace
}  // namespace dev
