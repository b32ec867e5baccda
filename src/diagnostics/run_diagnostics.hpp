#pragma once
// The scene-tree node "LocalFreezeDiagnostics" that carries the diagnostics session: it opens the
// session when it first becomes ready, samples every frame (also while the tree is paused) and
// closes the session when it leaves the tree. The game node adds it early in its start-up.

#include <memory>
#include <string>
#include <string_view>

#include "diagnostics/diagnostics_session.hpp"
#include "engine/core/node.hpp"

namespace diagnostics {

inline constexpr char kDiagnosticsNodeName[] = "LocalFreezeDiagnostics";

class RunDiagnostics : public engine::Node {
 public:
  explicit RunDiagnostics(std::string user_data_folder, const GameStateSource* game = nullptr,
                          SessionServices services = default_session_services());

  void set_game(const GameStateSource* game) { session_.set_game(game); }

  void record(std::string_view kind, std::string_view message, const Json& data = Json::object()) {
    session_.record(kind, message, data);
  }
  void checkpoint(std::string_view message) { session_.checkpoint(message); }
  // Called by the game node when the operating system pauses or resumes the app.
  void set_suspended(bool value) { session_.set_suspended(value); }
  DiagnosticExportResult export_report() { return session_.export_report(); }
  void shutdown();

  DiagnosticsSession& session() { return session_; }
  const DiagnosticsSession& session() const { return session_; }

 protected:
  void _ready() override;
  void _process(double delta) override;
  void _exit_tree() override;

 private:
  DiagnosticsSession session_;
};

}  // namespace diagnostics
