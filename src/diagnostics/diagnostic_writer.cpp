/*
 * Moves log entries from the calling threads to disk through a bounded queue. Both enqueue calls
 * end in push_pending; run repeats run_pass, which empties the queue under the mutex and then,
 * with the lock released, builds the lines, checks the heartbeat and hands one batch to append.
 * configure has to come before the thread starts, and after stop the owner must join the thread to
 * be sure the last batch is written. Write failures do not reach the callers but remain as flags
 * that the owner can ask for.
 */
#include "diagnostics/diagnostic_writer.hpp"

#include <chrono>

#include "diagnostics/diagnostic_entry.hpp"
#include "diagnostics/utf8_text.hpp"
#include "engine/core/log.hpp"

namespace diagnostics {

DiagnosticWriter::DiagnosticWriter(std::shared_ptr<FileSystem> files,
                                   std::shared_ptr<const Clock> clock)
    : files_(std::move(files)), clock_(std::move(clock)) {}

void DiagnosticWriter::configure(std::string folder, std::string session,
                                 std::int64_t heartbeat_ms) {
  // Set without the lock, as no other thread runs yet; later reads take no lock either. The
  // starting heartbeat keeps the first pass from measuring an age since 0 and reporting a stall.
  folder_ = std::move(folder);
  session_ = std::move(session);
  std::lock_guard lock(mutex_);
  heartbeat_ = heartbeat_ms;
}

void DiagnosticWriter::enqueue(std::string_view kind, std::string_view message,
                               const Json& data) noexcept {
  try {
    const std::int64_t ms = clock_->now_ms();
    Pending entry;
    // The text is complete before the lock is taken, so `data` need only live for this call.
    entry.line = entry_line(ms, clock_->now_ms(), session_, kind, message, data);
    push_pending(std::move(entry), kind, message);
  } catch (...) {
    // Out of memory: the entry is lost, the caller goes on.
  }
}

void DiagnosticWriter::enqueue_deferred(std::string_view kind, std::string_view message,
                                        std::function<Json()> data) noexcept {
  try {
    Pending entry;
    entry.ms = clock_->now_ms();
    entry.replacement_ms = clock_->now_ms();
    entry.data = std::move(data);
    // Copied because the caller's views may be gone when the writer gets to the entry. `line`
    // stays empty; a set `data` is what tells line_of to build it.
    entry.kind = std::string(kind);
    entry.message = std::string(message);
    push_pending(std::move(entry), kind, message);
  } catch (...) {
    // Out of memory: the entry is lost, the caller goes on.
  }
}

void DiagnosticWriter::push_pending(Pending entry, std::string_view kind,
                                    std::string_view message) {
  std::string operation;
  const bool checkpoint = kind == "checkpoint";
  if (checkpoint) operation = first_chars(message, kLastOperationCutChars);

  std::lock_guard lock(mutex_);
  // Kept apart from the queue, so a stall line can still name this checkpoint after its entry was
  // dropped.
  if (checkpoint) last_operation_ = std::move(operation);
  // When full, the oldest entry gives way: 130 entries between two passes lose the first 2, and
  // the next pass reports that count in one line.
  if (pending_.size() >= QUEUE_LIMIT) {
    pending_.pop_front();
    ++dropped_;
  }
  pending_.push_back(std::move(entry));
}

// Uses the entry up, so call it once per entry. An empty result means there is nothing to write.
std::string DiagnosticWriter::line_of(Pending& entry) const {
  if (!entry.data) return std::move(entry.line);
  try {
    return entry_line(entry.ms, entry.replacement_ms, session_, entry.kind, entry.message,
                      entry.data());
  } catch (...) {
    return {};  // this entry's data failed: it alone is lost
  }
}

void DiagnosticWriter::beat(std::string state) noexcept {
  const std::int64_t now = clock_->now_ms();
  std::lock_guard lock(mutex_);
  heartbeat_ = now;
  // The swap leaves the old text in the parameter, so it is freed after the lock is released.
  snapshot_.swap(state);
}

void DiagnosticWriter::suspend(bool value) noexcept {
  const std::int64_t now = clock_->now_ms();
  std::lock_guard lock(mutex_);
  suspended_ = value;
  // Time spent paused must not count as a stall: after a 60 s pause the age starts again near 0,
  // not at 60000.
  heartbeat_ = now;
}

void DiagnosticWriter::stop() noexcept {
  {
    // Setting the flag under the mutex keeps the wake-up from falling between the test and the
    // wait in run.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
}

bool DiagnosticWriter::has_io_error() const noexcept {
  std::lock_guard lock(mutex_);
  return io_failed_;
}

std::string DiagnosticWriter::blocked_log_path() const {
  std::lock_guard lock(mutex_);
  return blocked_;
}

void DiagnosticWriter::run() noexcept {
  // A stop that arrives after a pass has copied the flag ends the wait at once, and one more pass
  // writes what was queued meanwhile.
  while (!run_pass()) {
    // Waiting releases the lock; a stop request ends the pause early.
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, std::chrono::milliseconds(kPassIntervalMs), [this] { return stopping_; });
  }
}

bool DiagnosticWriter::run_pass() noexcept {
  std::vector<Pending> taken;
  bool stopping = false;
  bool suspended = false;
  std::int64_t heartbeat = 0;
  std::int64_t dropped = 0;
  std::string snapshot;
  std::string last_operation;
  {
    std::lock_guard lock(mutex_);
    // Read under the same lock as the queue, so a pass that sees the stop also holds every entry
    // queued before it.
    stopping = stopping_;
    suspended = suspended_;
    heartbeat = heartbeat_;
    snapshot = snapshot_;
    last_operation = last_operation_;
    dropped = dropped_;
    dropped_ = 0;
    taken.assign(std::make_move_iterator(pending_.begin()),
                 std::make_move_iterator(pending_.end()));
    pending_.clear();
  }
  const std::int64_t now = clock_->now_ms();
  const std::int64_t age = now - heartbeat;

  try {
    // Deferred data is made here, outside the lock, in the order the entries came.
    std::vector<std::string> batch;
    // Two more places: one for an overflow line and one for either a stall or a recovery line.
    batch.reserve(taken.size() + 2);
    for (Pending& entry : taken) {
      std::string line = line_of(entry);
      if (!line.empty()) batch.push_back(std::move(line));
    }
    if (dropped > 0) {
      batch.push_back(compact_json(QueueOverflowLine{now, dropped, session_}.to_json()));
    }
    if (!suspended && !stopping && age >= stall_threshold_ms) {
      // A new stall is reported at once, a lasting one every 5 s: with the last beat at 10000,
      // lines are due at about 12500, 17500 and 22500.
      if (!stalled_ || now - last_stall_ >= kStallRepeatMs) {
        MainThreadStallLine stall{now, age, session_, last_operation,
                                  last_state_from_text(snapshot)};
        batch.push_back(compact_json(stall.to_json()));
        last_stall_ = now;
      }
      stalled_ = true;
    } else if (stalled_) {
      // Reached when beats return, but also when a pause or a stop request ends the watching
      // during a stall.
      batch.push_back(compact_json(HeartbeatRecoveredLine{now, session_}.to_json()));
      stalled_ = false;
    }
    append(batch);
  } catch (...) {
    io_error();
  }
  return stopping;
}

// Call without holding mutex_, since the failure paths lock it. Lines that cannot be written are
// not queued again.
void DiagnosticWriter::append(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  const std::string current = join_path(folder_, kCurrentLogName);
  const std::string previous = join_path(folder_, kPreviousLogName);

  auto file = files_->open_append(current);
  if (!file) {
    path_failed(current);
    return;
  }
  bool failed = false;
  for (const std::string& line : lines) {
    const std::uint64_t size = line.size() + 1;
    // The newline is part of the size: at position 524000 a line of 287 bytes still fits, one of
    // 288 rotates first.
    if (file->position() + size > MAX_BYTES) {
      failed |= !file->close();
      if (files_->exists(previous)) files_->remove(previous);
      // A failed rename still starts an empty current file, so neither file passes the bound;
      // the lost lines count as trouble so the next run summarises this one.
      if (!files_->rename_over(current, previous)) path_failed(previous);
      file = files_->open_truncate(current);
      if (!file) {
        path_failed(current);
        return;
      }
    }
    // The |= form still runs its right side after a failure, so later lines are tried and the file
    // is closed.
    failed |= !file->write(line);
    failed |= !file->write("\n");
  }
  failed |= !file->close();
  if (failed) io_error();
}

void DiagnosticWriter::io_error() {
  std::lock_guard lock(mutex_);
  // Stays set for the rest of the run; the session then leaves its marker in place at shutdown.
  io_failed_ = true;
}

void DiagnosticWriter::path_failed(const std::string& path) {
  std::string obstacle = files_->obstacle(path);
  bool first = false;
  {
    std::lock_guard lock(mutex_);
    // An obstacle is not an I/O error: io_failed_ stays as it was, and only the first path is
    // kept.
    if (!obstacle.empty()) {
      // The session named it when it opened; nothing was ever written there.
      if (blocked_.empty()) blocked_ = obstacle;
      return;
    }
    io_failed_ = true;
    // Decided under the lock, but the warning is pushed after it: a log hook that calls enqueue on
    // this thread would otherwise lock mutex_ twice.
    first = !failure_named_;
    failure_named_ = true;
  }
  // Once per run; the hook may queue the warning again, and that line is lost the same way.
  if (first) engine::push_warning(kLogWriteFailed, path + " cannot be opened for writing");
}

}  // namespace diagnostics
