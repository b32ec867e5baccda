#include "diagnostics/diagnostics_session.hpp"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "diagnostics/diagnostic_writer.hpp"
#include "diagnostics/engine_capture.hpp"
#include "engine/core/log.hpp"

namespace diagnostics {
namespace {

std::string absolute_folder(const std::string& user_data_folder) {
  std::filesystem::path path = std::filesystem::path(user_data_folder) / kDiagnosticsFolderName;
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return (error ? path : absolute).lexically_normal().string();
}

std::string busy_signature(const DiagnosticSnapshot& s) {
  return std::string(s.placing ? "1" : "0") + (s.generating ? "1" : "0") + (s.busy ? "1" : "0") +
         ":" + std::to_string(s.moves);
}

// The platform's figures where the game has none.
DiagnosticSnapshot completed_snapshot(GameState state, const PlatformFacts& platform) {
  if (!state.memory_bytes) state.memory_bytes = platform.memory_in_use_bytes();
  if (!state.debugger) state.debugger = platform.debugger_attached();
  return make_snapshot(state);
}

}  // namespace

DiagnosticsSession::DiagnosticsSession(std::string user_data_folder, const GameStateSource* game,
                                       SessionServices services)
    : user_data_folder_(std::move(user_data_folder)), game_(game), services_(std::move(services)) {}

DiagnosticsSession::~DiagnosticsSession() {
  shutdown();
}

void DiagnosticsSession::open() {
  if (opened_ || stopped_) return;
  opened_ = true;
  processing_ = true;
  try {
    folder_ = absolute_folder(user_data_folder_);
    if (!services_.files->create_folders(folder_)) {
      engine::push_warning("Diagnoseordner konnte nicht angelegt werden.", folder_);
      processing_ = false;
      return;
    }
    FileSystem& files = *services_.files;
    marker_ = join_path(folder_, kMarkerName);
    // What a killed write of ours left behind; a session that runs alone owns these names.
    for (const char* name : {kMarkerName, kUncleanSummaryName, kReportName}) {
      files.remove_stale_temp_files(folder_, name);
    }
    // Something other than a file in the place of ours is left alone: never read, replaced or
    // deleted; at the marker's place it is no sign of an unclean exit.
    for (const char* name : {kMarkerName, kUncleanSummaryName, kCurrentLogName, kPreviousLogName}) {
      if (std::string obstacle = files.obstacle(join_path(folder_, name)); !obstacle.empty()) {
        engine::push_warning(kFileUnusable, obstacle);
      }
    }
    previous_unclean_ = files.exists(marker_);
    std::string previous_session;
    if (previous_unclean_) {
      const DiagnosticBundle bundle(files, *services_.clock, *services_.archives);
      previous_session = previous_session_text(bundle.read_bounded(marker_, kMarkerTextLimit));
      // Summarised before any writer exists and before the marker is replaced.
      bundle.archive_unclean(folder_);
    }

    session_text_ = format_local(services_.clock->local_now()) + "-" +
                    std::to_string(services_.platform->process_id());
    writer_ = std::make_shared<DiagnosticWriter>(services_.files, services_.clock);
    writer_->configure(folder_, session_text_, services_.clock->now_ms());

    // Without a marker the session still records; the next run then sees a clean end.
    write_whole_file(files, marker_, marker_text(session_text_));

    capture_ = std::make_shared<DiagnosticEngineCapture>();
    capture_->set_sink(writer_);
    services_.log_hooks->add(capture_);

    thread_ = services_.make_thread();
    std::shared_ptr<DiagnosticWriter> writer = writer_;
    if (!thread_ || !thread_->start([writer] { writer->run(); })) {
      services_.log_hooks->remove(capture_);
      capture_->set_sink(nullptr);
      thread_.reset();
      return;
    }
    ready_to_write_ = true;
    record("session_start", "Lokale Diagnose aktiv",
           session_start_data(*services_.platform, previous_unclean_, previous_session));
  } catch (...) {
    // Whatever failed, the game goes on; a half-open session stays silent.
    if (ready_to_write_) return;
    if (capture_ && capture_->sink()) {
      services_.log_hooks->remove(capture_);
      capture_->set_sink(nullptr);
    }
    if (thread_) {
      writer_->stop();
      thread_->join();
      thread_.reset();
    }
  }
}

void DiagnosticsSession::record(std::string_view kind, std::string_view message, const Json& data) {
  if (!ready_to_write_ || stopped_) return;
  writer_->enqueue(kind, message, data);
}

void DiagnosticsSession::checkpoint(std::string_view message) {
  if (!ready_to_write_ || stopped_) return;
  // A drop takes ten checkpoints in one frame: the game's state is read here, the system's
  // figures and the text are made on the writer's thread. Whatever fails, the entry is still
  // written, with an empty state.
  if (game_ == nullptr) {
    record("checkpoint", message, Json::object());
    return;
  }
  GameState state;
  try {
    state = game_->diagnostic_game_state();
  } catch (...) {
    record("checkpoint", message, Json::object());
    return;
  }
  writer_->enqueue_deferred(
      "checkpoint", message, [state = std::move(state), platform = services_.platform]() {
        try {
          return completed_snapshot(state, *platform).to_json();
        } catch (...) {
          return Json::object();
        }
      });
}

void DiagnosticsSession::set_suspended(bool value) {
  if (!ready_to_write_ || stopped_) return;
  writer_->suspend(value);
  record(value ? "application_pause" : "application_resume", "Betriebssystem-Status");
}

DiagnosticSnapshot DiagnosticsSession::take_snapshot() const {
  return completed_snapshot(game_->diagnostic_game_state(), *services_.platform);
}

Json DiagnosticsSession::snapshot_json() const {
  if (game_ == nullptr) return Json::object();
  try {
    return take_snapshot().to_json();
  } catch (...) {
    return Json::object();
  }
}

void DiagnosticsSession::sample(double frame_seconds) {
  if (!ready_to_write_ || stopped_ || game_ == nullptr) return;
  const std::int64_t now = services_.clock->now_ms();
  if (now - last_sample_ < kSampleIntervalMs) return;
  last_sample_ = now;
  try {
    const DiagnosticSnapshot snapshot = take_snapshot();
    const Json state = snapshot.to_json();
    writer_->beat(compact_json(state));

    if (frame_seconds > kSlowFrameSeconds && now - last_slow_ > kSlowFrameRepeatMs) {
      last_slow_ = now;
      const auto frame_ms = static_cast<std::int64_t>(std::floor(frame_seconds * 1000.0 + 0.5));
      record("slow_frame", std::to_string(frame_ms) + "ms", state);
    }

    std::string signature = busy_signature(snapshot);
    if (signature != busy_signature_) {
      busy_signature_ = std::move(signature);
      busy_since_ = now;
      busy_reported_ = false;
    }
    const bool busy = snapshot.placing || snapshot.generating || snapshot.busy;
    if (busy && now - busy_since_ > kActionStallMs && !busy_reported_) {
      busy_reported_ = true;
      record("action_stalled", "Aktion seit 8s unveraendert, Hauptthread lebt", state);
    }

    if (now - last_periodic_ > kHeartbeatEntryMs) {
      last_periodic_ = now;
      record("heartbeat", "Spielzustand", state);
    }
  } catch (...) {
    // A failed sample is skipped; the next frame tries again.
  }
}

DiagnosticExportResult DiagnosticsSession::export_report() {
  try {
    return DiagnosticBundle(*services_.files, *services_.clock, *services_.archives)
        .export_files(folder_, snapshot_json());
  } catch (...) {
    return {};
  }
}

void DiagnosticsSession::shutdown() {
  if (stopped_) return;
  if (ready_to_write_) {
    record("session_end", "Regulaer beendet");
    // Unregistered before the stop request, so every hook entry is written by the last pass.
    services_.log_hooks->remove(capture_);
    writer_->stop();
    thread_->join();
    // A log path taken by a folder or FIFO wrote nothing, and the writer has said so; that is
    // no sign of an unclean end. Lost lines of a real write error are.
    if (!writer_->has_io_error() && services_.files->exists(marker_)) {
      services_.files->remove(marker_);
    }
  }
  stopped_ = true;
  processing_ = false;
}

}  // namespace diagnostics
