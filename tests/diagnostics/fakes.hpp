#pragma once
// In-memory stand-ins for the clock, files, archives, log hooks and the writer thread, so the
// diagnostics tests run without sleeping or touching the disk.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics/archive_writer.hpp"
#include "diagnostics/clock.hpp"
#include "diagnostics/file_system.hpp"
#include "diagnostics/json_text.hpp"
#include "diagnostics/platform_facts.hpp"
#include "diagnostics/session_services.hpp"

namespace diagnostics::testing {

class FakeClock final : public Clock {
 public:
  std::int64_t now_ms() const override { return ms.load(); }
  LocalDateTime local_now() const override { return {2026, 12, 31, 1, 2, 3}; }
  void advance(std::int64_t delta) { ms += delta; }

  std::atomic<std::int64_t> ms{0};
};

class MemoryFileSystem final : public FileSystem {
 public:
  bool exists(const std::string& path) override;
  std::string obstacle(const std::string& path) override;
  bool create_folders(const std::string& path) override;
  bool remove(const std::string& path) override;
  bool rename_over(const std::string& from, const std::string& to) override;
  std::unique_ptr<WritableFile> open_append(const std::string& path) override;
  std::unique_ptr<WritableFile> open_truncate(const std::string& path) override;
  bool replace_whole(const std::string& path, std::string_view bytes) override;
  void remove_stale_temp_files(const std::string& folder, std::string_view name) override;
  TailRead read_tail(const std::string& path, std::uint64_t limit) override;
  std::unique_ptr<ReadableFile> open_read(const std::string& path) override;
  std::unique_ptr<ReplacementFile> open_replacement(const std::string& path) override;

  void put(const std::string& path, std::string bytes);
  // The file's bytes, or nothing when it does not exist.
  std::optional<std::string> get(const std::string& path) const;
  // Every line of the file parsed as JSON.
  std::vector<Json> lines(const std::string& path) const;

  bool refuse_folders = false;
  std::set<std::string> refuse_open;      // paths that cannot be opened for writing
  std::set<std::string> refuse_remove;    // paths that cannot be deleted
  std::set<std::string> refuse_truncate;  // paths that cannot be created anew
  std::set<std::string> not_regular;      // paths taken by something that is not a file
  std::vector<std::string> temp_cleanups;  // "folder/name" of each cleanup asked for
  std::set<std::string> refuse_read;                   // paths that cannot be opened for reading
  std::map<std::string, std::uint64_t> read_error_at;  // reading past this offset fails
  std::map<std::string, std::uint64_t> write_error_at;  // a replacement's write past it fails
  std::set<std::string> refuse_commit;                 // a replacement's rename fails
  std::size_t largest_read = 0;                        // the most bytes one read asked for
  int opens = 0;

 private:
  friend class MemoryFile;
  friend class MemoryReadable;
  friend class MemoryReplacement;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::set<std::string> folders_;
};

class FakeArchive final : public ArchiveWriter {
 public:
  struct Log {
    bool opened = false;
    bool closed = false;
    std::vector<std::pair<std::string, std::string>> members;
  };
  FakeArchive(std::shared_ptr<Log> log, int fail_add_at, bool fail_open)
      : log_(std::move(log)), fail_add_at_(fail_add_at), fail_open_(fail_open) {}
  bool open(const std::string&) override { return log_->opened = !fail_open_; }
  bool add(std::string_view name, std::string_view bytes) override {
    if (static_cast<int>(log_->members.size()) == fail_add_at_) return false;
    log_->members.emplace_back(name, bytes);
    return true;
  }
  bool close() override { return log_->closed = true; }

 private:
  std::shared_ptr<Log> log_;
  int fail_add_at_;
  bool fail_open_;
};

class FakeArchives final : public ArchiveFactory {
 public:
  std::unique_ptr<ArchiveWriter> make() const override {
    *log = FakeArchive::Log{};
    return std::make_unique<FakeArchive>(log, fail_add_at, fail_open);
  }
  std::shared_ptr<FakeArchive::Log> log = std::make_shared<FakeArchive::Log>();
  int fail_add_at = -1;
  bool fail_open = false;
};

class FakePlatform final : public PlatformFacts {
 public:
  std::string engine_version() const override { return "Engine 1.0"; }
  std::string os_name() const override { return "Linux"; }
  std::string device_name() const override { return "Testgeraet"; }
  std::string cpu_name() const override { return "Test CPU"; }
  std::string renderer_name() const override { return "test"; }
  std::string gpu_name() const override { return "Test GPU"; }
  std::int64_t process_id() const override { return 4242; }
  std::uint64_t memory_in_use_bytes() const override { return 3 * 1048576; }
  bool debugger_attached() const override { return false; }
};

// Shared record of what the session did with hooks and its thread, in order.
struct EventLog {
  std::vector<std::string> events;
};

class FakeLogHooks final : public LogHookRegistry {
 public:
  explicit FakeLogHooks(std::shared_ptr<EventLog> log) : log_(std::move(log)) {}
  void add(const std::shared_ptr<engine::LogHook>& hook) override {
    log_->events.push_back("hook added");
    added = hook;
  }
  void remove(const std::shared_ptr<engine::LogHook>&) override {
    log_->events.push_back("hook removed");
  }
  std::shared_ptr<engine::LogHook> added;

 private:
  std::shared_ptr<EventLog> log_;
};

// Runs the writer loop only at join, after the stop request: one last pass, no thread.
class DeferredThread final : public ThreadLauncher {
 public:
  DeferredThread(std::shared_ptr<EventLog> log, bool fail) : log_(std::move(log)), fail_(fail) {}
  bool start(std::function<void()> body) override {
    log_->events.push_back(fail_ ? "thread refused" : "thread started");
    if (fail_) return false;
    body_ = std::move(body);
    return true;
  }
  void join() override {
    log_->events.push_back("thread joined");
    if (body_) std::exchange(body_, nullptr)();
  }

 private:
  std::shared_ptr<EventLog> log_;
  bool fail_;
  std::function<void()> body_;
};

}  // namespace diagnostics::testing
