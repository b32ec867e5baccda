#pragma once
// The diagnostic report export: the short report to copy to the clipboard and the report archive
// to save where the player chooses, in dialogs over everything that keep working while the game
// is paused. No page, button or key of the game opens it; the developer tools ask for it through
// their component list, the tool binary through this seam.

namespace play {

class DiagnosticExport {
 public:
  virtual ~DiagnosticExport() = default;
  // Records the request, waits for the log to take it, writes the report files and shows the
  // report dialog; nothing without a diagnostics session.
  virtual void export_diagnostics() = 0;
};

// No diagnostics session to export (a game without one, or tests that leave the slot empty).
class NullDiagnosticExport final : public DiagnosticExport {
 public:
  void export_diagnostics() override {}
};

}  // namespace play
