/*
 * Carries a diagnostic export from the request to the saved copy. A request records an entry and
 * starts a timer; when it fires, the report is written and shown, and from there the buttons lead
 * to the clipboard or to a save dialog whose answer triggers the copy and a result message. The
 * late steps check again that the session or the layer is still there, since either can go while a
 * timer or dialog is pending.
 */
#include "dev/export/diagnostic_export_dialogs.hpp"

#include <algorithm>
#include <utility>

#include "diagnostics/export/diagnostic_copy.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/dialogs/in_game_save_file_dialog.hpp"
#include "engine/os/os_info.hpp"
#include "engine/time/scene_tree_timer.hpp"

namespace dev {

DiagnosticExportDialogs::DiagnosticExportDialogs(diagnostics::RunDiagnostics* session,
                                                 Services services)
    : engine::CanvasLayer("DiagnosticExportLayer"),
      session_(session),
      services_(std::move(services)) {
  set_layer(LAYER);
  set_keep_running_while_paused(true);
  set_process_mode(engine::ProcessMode::Always);
  // Empty services are filled once here, so later code uses files, save dialog and clipboard
  // without checking; dress has no default and is tested at each use.
  if (!services_.files) services_.files = diagnostics::local_file_system();
  // No platform this build runs on offers a native save dialog: the in-game one stands in.
  if (!services_.save_dialog)
    services_.save_dialog = std::make_shared<engine::InGameSaveFileDialog>(this);
  if (!services_.clipboard)
    services_.clipboard = [](std::string_view text) { return engine::clipboard_set(text); };
}

// Null when the session is gone or has stopped, so callers need just one test.
diagnostics::RunDiagnostics* DiagnosticExportDialogs::live_session() const {
  diagnostics::RunDiagnostics* session = session_.get();
  return session != nullptr && !session->session().stopped() ? session : nullptr;
}

void DiagnosticExportDialogs::export_diagnostics() {
  diagnostics::RunDiagnostics* session = live_session();
  engine::SceneTree* tree = get_tree();
  if (session == nullptr || tree == nullptr) return;
  session->record(kExportKind, kExportMessage, session->session().snapshot_json());
  // The writer appends its queue every 100 ms; after the wait the archive holds the entry.
  auto timer = engine::create_timer(*tree, WAIT_SECONDS, /*process_always=*/true);
  timer->timeout.connect(
      this, [this] { finish_export(); }, engine::CONNECT_ONE_SHOT);
}

void DiagnosticExportDialogs::finish_export() {
  diagnostics::RunDiagnostics* session = live_session();
  // The session may have ended during the wait, and show_report reads the tree's viewport, so both
  // are tested again.
  if (session == nullptr || !is_inside_tree()) return;
  show_report(session->export_report());
}

engine::MessageDialog* DiagnosticExportDialogs::add_dialog(std::string_view name,
                                                           engine::Vector2 size) {
  auto* dialog = make_child<engine::MessageDialog>();
  dialog->set_name(std::string(name));
  dialog->set_title(kReportTitle);
  dialog->title_label()->set_font_size(TITLE_FONT_SIZE);
  dialog->text_label()->set_font_size(TEXT_FONT_SIZE);
  dialog->set_panel_size(size);
  const auto remove = [dialog] { dialog->queue_free(); };
  dialog->confirmed.connect(dialog, remove);
  dialog->canceled.connect(dialog, remove);
  return dialog;
}

void DiagnosticExportDialogs::show_report(const diagnostics::DiagnosticExportResult& result) {
  // A view 720 wide keeps the full 660; one 600 wide gives 600 - 24 = 576. The height stays 380.
  const float visible_width = float(get_tree()->get_viewport_size().x);
  const engine::Vector2 size{std::min(REPORT_SIZE.x, visible_width - REPORT_SIDE_MARGIN),
                             REPORT_SIZE.y};
  engine::MessageDialog* dialog = add_dialog(kReportDialogName, size);
  dialog->set_text(kReportText);
  // Each extra button goes before the others: save first, so copy ends up leftmost.
  using Kind = engine::MessageDialog::ExtraButton;
  engine::Button* save = dialog->add_button(kSaveLabel, "save", Kind::KeepsOpen);
  save->set_name(kSaveButtonName);
  // Without a saved archive there is nothing to copy to a file, but the short report can still be
  // copied.
  save->set_disabled(!result.zip_saved);
  engine::Button* copy = dialog->add_button(kCopyLabel, "copy", Kind::KeepsOpen);
  copy->set_name(kCopyButtonName);
  // Text and path are captured by value: the result is a temporary of finish_export and is gone by
  // the time a button is pressed.
  dialog->custom_action.connect(
      dialog, [this, dialog, text = result.text, zip = result.zip_path](const std::string& action) {
        if (action == "copy") {
          if (get_tree() != nullptr && !get_tree()->is_headless()) services_.clipboard(text);
          dialog->set_text(kCopiedText);
        } else if (action == "save") {
          save_diagnostic_zip(zip);
        }
      });
  // Runs after the setup so that the hook meets the dialog with its text and buttons in place.
  if (services_.dress) services_.dress(*dialog);
  // Weak, because the dialog frees itself; a later export points this at its own dialog even if an
  // earlier one is still open.
  report_ = engine::WeakRef<engine::MessageDialog>(dialog);
  dialog->popup();
}

engine::SaveFileRequest DiagnosticExportDialogs::save_dialog_request() {
  engine::SaveFileRequest request;
  request.mode = engine::SaveFileMode::SaveFile;
  request.title = kSaveLabel;
  request.proposed_name = diagnostics::kArchiveName;
  request.filters = {"*.zip"};
  request.filter_description = "ZIP-Diagnose";
  request.media_type = "application/zip";
  // The whole file system, opening where the platform likes (no starting folder).
  request.allow_folder_change = true;
  request.folder.clear();
  request.dialog_name = kSaveDialogName;
  return request;
}

void DiagnosticExportDialogs::save_diagnostic_zip(const std::string& source) {
  // The answer may come after this layer is freed, so the callback holds a weak reference and its
  // own copy of the source path.
  const engine::WeakRef<DiagnosticExportDialogs> self(this);
  services_.save_dialog->ask(
      save_dialog_request(), [self, source](const engine::SaveFileAnswer& answer) {
        // A dialog freed with the game answers "cancelled": touch nothing.
        DiagnosticExportDialogs* dialogs = self.get();
        if (answer.cancelled || dialogs == nullptr) return;
        const diagnostics::DiagnosticCopyResult copied = diagnostics::write_diagnostic_copy(
            *dialogs->services_.files, source, answer.path.string());
        // An outcome other than Copied shows the failure text.
        dialogs->show_save_result(copied == diagnostics::DiagnosticCopyResult::Copied);
      });
}

void DiagnosticExportDialogs::show_save_result(bool saved) {
  // The layer may have left the tree while the save dialog was open.
  if (!is_inside_tree()) return;
  engine::MessageDialog* dialog = add_dialog(kSaveResultName, RESULT_SIZE);
  dialog->set_text(saved ? kSavedText : kSaveFailedText);
  if (services_.dress) services_.dress(*dialog);
  dialog->popup();
}

}  // namespace dev
