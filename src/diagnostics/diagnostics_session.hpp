#pragma once
// The local diagnostics of one run: opens the session (folder, unclean-exit marker, summary of an
// unclean previous run, writer thread, engine log capture), samples the game state as the main
// thread's heartbeat, records entries, and closes the session in a fixed order. Main thread only
// except where noted; nothing here throws or waits for storage once the session is open.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "diagnostics/diagnostic_bundle.hpp"
#include "diagnostics/diagnostic_snapshot.hpp"
#include "diagnostics/game_state.hpp"
#include "diagnostics/json_text.hpp"
#include "diagnostics/session_marker.hpp"
#include "diagnostics/session_services.hpp"

namespace diagnostics {

class DiagnosticWriter;
class DiagnosticEngineCapture;

inline constexpr char kDiagnosticsFolderName[] = "marlune-diagnostics";

class DiagnosticsSession {
 public:
  static constexpr std::int64_t kSampleIntervalMs = 250;
  static constexpr double kSlowFrameSeconds = 0.12;
  static constexpr std::int64_t kSlowFrameRepeatMs = 1000;
  static constexpr std::int64_t kActionStallMs = 8000;
  static constexpr std::int64_t kHeartbeatEntryMs = 2000;

  DiagnosticsSession(std::string user_data_folder, const GameStateSource* game,
                     SessionServices services = default_session_services());
  ~DiagnosticsSession();
  DiagnosticsSession(const DiagnosticsSession&) = delete;
  DiagnosticsSession& operator=(const DiagnosticsSession&) = delete;

  // The game node may hand itself over later, or withdraw (nullptr) before it goes away.
  void set_game(const GameStateSource* game) { game_ = game; }

  void open();
  // Queues one entry while the session records; otherwise drops it silently.
  void record(std::string_view kind, std::string_view message, const Json& data = Json::object());
  // A "checkpoint" entry carrying the game's current snapshot.
  void checkpoint(std::string_view message);
  void set_suspended(bool value);
  // Once per frame, paused or not; frame_seconds is the engine's time of this frame.
  void sample(double frame_seconds);
  DiagnosticExportResult export_report();
  // Once; a second call does nothing.
  void shutdown();

  // The game's current snapshot, with the platform's figures where the game has none; empty
  // without a game.
  Json snapshot_json() const;

  const std::string& folder() const { return folder_; }
  const std::string& marker() const { return marker_; }
  const std::string& session_text() const { return session_text_; }
  bool previous_unclean() const { return previous_unclean_; }
  bool ready_to_write() const { return ready_to_write_; }
  bool stopped() const { return stopped_; }
  // Whether per-frame sampling is wanted; the node mirrors it into its processing.
  bool processing() const { return processing_; }

 private:
  DiagnosticSnapshot take_snapshot() const;

  std::string user_data_folder_;
  const GameStateSource* game_;
  SessionServices services_;
  std::shared_ptr<DiagnosticWriter> writer_;
  std::shared_ptr<DiagnosticEngineCapture> capture_;
  std::unique_ptr<ThreadLauncher> thread_;

  std::string folder_;
  std::string marker_;
  std::string session_text_;
  bool previous_unclean_ = false;
  std::int64_t last_sample_ = 0;
  std::int64_t last_periodic_ = 0;
  std::int64_t last_slow_ = 0;
  std::int64_t busy_since_ = 0;
  std::string busy_signature_;
  bool busy_reported_ = false;
  bool stopped_ = false;
  bool ready_to_write_ = false;
  bool processing_ = false;
  bool opened_ = false;
};

}  // namespace diagnostics
