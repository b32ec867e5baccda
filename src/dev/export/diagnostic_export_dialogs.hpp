#pragma once
// The diagnostic report export and its dialogs, on the developer tools' canvas layer (the
// topmost, so the dialogs lie over the pages and the result screen), all working while the game
// is paused:
//   - the request is recorded with the game's snapshot; 0.25 s later, by when the log writer's
//     pass has taken the entry, the session writes the short report and the archive, and the
//     report dialog opens;
//   - its copy button puts the short report on the clipboard (there is none when headless) and
//     says so; its save button asks where the archive should go and copies it there;
//   - the save dialog and the message after it lie over the report dialog, which stays open for
//     another try; every dialog removes itself when it is closed.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "diagnostics/diagnostic_bundle.hpp"
#include "diagnostics/file_system.hpp"
#include "diagnostics/run_diagnostics.hpp"
#include "engine/os/save_file_dialog.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/message_dialog.hpp"
#include "play/diagnostic_export.hpp"

namespace dev {

inline constexpr std::string_view kExportKind = "export";
inline constexpr std::string_view kExportMessage = "Kurzbericht und ZIP angefordert";
inline constexpr std::string_view kReportTitle = "Diagnosebericht";
inline constexpr std::string_view kReportText =
    "Kurzbericht kopieren oder das Diagnose-ZIP als Datei speichern und hier anhängen.\n"
    "Auf Android kannst du z. B. Downloads auswählen.";
inline constexpr std::string_view kCopiedText =
    "Kurzbericht kopiert (maximal 10 KB).\nFür ausführliche Daten: Diagnose-ZIP speichern.";
inline constexpr std::string_view kCopyLabel = "Kurzbericht kopieren";
inline constexpr std::string_view kSaveLabel = "Diagnose-ZIP speichern";
inline constexpr std::string_view kSavedText =
    "ZIP gespeichert. Diese Datei kannst du jetzt hier anhängen.";
inline constexpr std::string_view kSaveFailedText =
    "Speichern fehlgeschlagen. Bitte erneut einen Speicherort wählen oder den Kurzbericht "
    "kopieren.";

inline constexpr char kReportDialogName[] = "DiagnosticExport";
inline constexpr char kCopyButtonName[] = "CopyShortReport";
inline constexpr char kSaveButtonName[] = "SaveDiagnosticZip";
inline constexpr char kSaveDialogName[] = "DiagnosticSaveFile";
inline constexpr char kSaveResultName[] = "DiagnosticSaveResult";

class DiagnosticExportDialogs final : public engine::CanvasLayer, public play::DiagnosticExport {
 public:
  static constexpr int LAYER = 100;  // the developer tools' layer
  static constexpr double WAIT_SECONDS = 0.25;
  static constexpr engine::Vector2 REPORT_SIZE{660, 380};
  static constexpr float REPORT_SIDE_MARGIN = 24;  // a narrower screen keeps this much free
  static constexpr engine::Vector2 RESULT_SIZE{580, 220};
  static constexpr float TITLE_FONT_SIZE = 26;
  static constexpr float TEXT_FONT_SIZE = 18;

  struct Services {
    std::shared_ptr<diagnostics::FileSystem> files;       // null: the local files
    std::shared_ptr<engine::SaveFileDialog> save_dialog;  // null: the in-game dialog, here
    std::function<bool(std::string_view)> clipboard;      // null: the system clipboard
    std::function<void(engine::Node&)> dress;             // styles each new dialog (typeface)
  };

  // `session` may be null (no diagnostics: nothing to export) and may go away at any time.
  explicit DiagnosticExportDialogs(diagnostics::RunDiagnostics* session, Services services = {});

  void export_diagnostics() override;
  // What the save dialog for the archive asks; neither added nor shown.
  static engine::SaveFileRequest save_dialog_request();
  // Asks where the archive at `source` should go and copies it there.
  void save_diagnostic_zip(const std::string& source);

  // The report dialog of the latest export while it is open, else null.
  engine::MessageDialog* report_dialog() const { return report_.get(); }

 private:
  diagnostics::RunDiagnostics* live_session() const;
  void finish_export();
  void show_report(const diagnostics::DiagnosticExportResult& result);
  void show_save_result(bool saved);
  // A dialog on this layer that removes itself when OK is pressed or it is closed.
  engine::MessageDialog* add_dialog(std::string_view name, engine::Vector2 size);

  engine::WeakRef<diagnostics::RunDiagnostics> session_;
  Services services_;
  engine::WeakRef<engine::MessageDialog> report_;
};

}  // namespace dev
