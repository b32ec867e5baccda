#pragma once
// Everything the diagnostics session reaches outside itself. The defaults are the real platform;
// tests swap any of them.

#include <functional>
#include <memory>

#include "diagnostics/archive_writer.hpp"
#include "diagnostics/clock.hpp"
#include "diagnostics/file_system.hpp"
#include "diagnostics/platform_facts.hpp"

namespace engine {
class LogHook;
}

namespace diagnostics {

// Starts the writer loop on a thread of its own; false when no thread could be started.
class ThreadLauncher {
 public:
  virtual ~ThreadLauncher() = default;
  virtual bool start(std::function<void()> body) = 0;
  virtual void join() = 0;
};

// Registration with the engine's logging.
class LogHookRegistry {
 public:
  virtual ~LogHookRegistry() = default;
  virtual void add(const std::shared_ptr<engine::LogHook>& hook) = 0;
  // Returns once calls in flight on other threads have left the hook.
  virtual void remove(const std::shared_ptr<engine::LogHook>& hook) = 0;
};

std::unique_ptr<ThreadLauncher> std_thread_launcher();
// The platform's threads, whose start can be made to fail in tests.
std::unique_ptr<ThreadLauncher> engine_thread_launcher();
std::shared_ptr<LogHookRegistry> engine_log_hooks();

struct SessionServices {
  std::shared_ptr<FileSystem> files;
  std::shared_ptr<const Clock> clock;
  std::shared_ptr<const PlatformFacts> platform;
  std::shared_ptr<const ArchiveFactory> archives;
  std::shared_ptr<LogHookRegistry> log_hooks;
  std::function<std::unique_ptr<ThreadLauncher>()> make_thread;
};

SessionServices default_session_services();

}  // namespace diagnostics
