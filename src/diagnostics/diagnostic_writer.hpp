#pragma once
// The only writer of the diagnostics log. Callers on any thread hand it entries, which become
// text at once on the caller's thread, or, where making their data is dear (a game-state
// snapshot with the process's figures read from the system), on the writer's thread in the
// queue's order; one thread appends them every 100 ms to the rotating pair
// current.jsonl / previous.jsonl and watches the main thread's heartbeat from outside it.
//
// One mutex guards the shared fields and is held only for short reads and writes: never while
// serialising, touching files or sleeping, so no caller ever waits for storage.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/clock.hpp"
#include "diagnostics/file_system.hpp"
#include "diagnostics/json_text.hpp"

namespace diagnostics {

inline constexpr char kCurrentLogName[] = "current.jsonl";
inline constexpr char kPreviousLogName[] = "previous.jsonl";
// The engine warning, once per run, when a log file cannot be opened or rotated; names the path.
inline constexpr char kLogWriteFailed[] = "Diagnoseprotokoll kann nicht geschrieben werden.";

class DiagnosticWriter {
 public:
  static constexpr std::uint64_t MAX_BYTES = 524288;
  static constexpr std::size_t QUEUE_LIMIT = 128;
  static constexpr std::int64_t kPassIntervalMs = 100;
  static constexpr std::int64_t kStallRepeatMs = 5000;

  DiagnosticWriter(std::shared_ptr<FileSystem> files, std::shared_ptr<const Clock> clock);

  // Set by the owner before the thread starts; only read afterwards.
  void configure(std::string folder, std::string session, std::int64_t heartbeat_ms);
  const std::string& folder() const { return folder_; }
  const std::string& session() const { return session_; }

  // Any thread. Never waits for storage, never throws.
  void enqueue(std::string_view kind, std::string_view message,
               const Json& data = Json::object()) noexcept;
  // Any thread: as enqueue, with the time stamps taken now, but `data` runs on the writer's
  // thread when the entry is written (it must own what it reads). An entry whose data throws is
  // lost alone. Never waits for storage, never throws.
  void enqueue_deferred(std::string_view kind, std::string_view message,
                        std::function<Json()> data) noexcept;
  // Main thread: the main thread lives; `state` is the serialised game-state snapshot.
  void beat(std::string state) noexcept;
  // Main thread: stall watching off while the app is paused. Restarts the heartbeat either way.
  void suspend(bool value) noexcept;
  // Main thread: the next pass writes what waits and ends the loop.
  void stop() noexcept;
  // A write to a log file failed: lines may be lost.
  bool has_io_error() const noexcept;
  // A log path is taken by something that is not a regular file (a folder, a FIFO, a link),
  // so nothing was written there at all; names the path. Empty otherwise.
  std::string blocked_log_path() const;

  // Thread body: passes every 100 ms until a pass has seen the stop request.
  void run() noexcept;
  // One pass; true when it saw the stop request. Tests drive passes directly.
  bool run_pass() noexcept;

  const std::int64_t stall_threshold_ms = 2500;

 private:
  void append(const std::vector<std::string>& lines);
  void io_error();
  // A failed open or rename of `path`: blocked when something else stands there, else an
  // ordinary I/O error, the first of which is named in a warning.
  void path_failed(const std::string& path);

  const std::shared_ptr<FileSystem> files_;
  const std::shared_ptr<const Clock> clock_;
  std::string folder_;
  std::string session_;

  // A line made on the caller's thread, or the parts of one whose data is made when written.
  struct Pending {
    std::string line;
    std::function<Json()> data;
    std::int64_t ms = 0;
    std::int64_t replacement_ms = 0;
    std::string kind;
    std::string message;
  };
  void push_pending(Pending entry, std::string_view kind, std::string_view message);
  std::string line_of(Pending& entry) const;

  mutable std::mutex mutex_;
  std::deque<Pending> pending_;
  std::int64_t heartbeat_ = 0;
  std::string snapshot_ = "{}";
  bool suspended_ = false;
  bool stopping_ = false;
  std::int64_t dropped_ = 0;
  bool io_failed_ = false;
  std::string blocked_;
  bool failure_named_ = false;
  std::string last_operation_;
  std::condition_variable wake_;

  // Writer thread only.
  bool stalled_ = false;
  std::int64_t last_stall_ = 0;
};

}  // namespace diagnostics
