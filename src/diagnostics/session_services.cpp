/*
 * Connects the session's service interfaces to the engine's threads and log hooks and gathers the
 * default set. The hook registry is one shared object, while thread launchers are made anew on
 * each call because each owns its own thread.
 */
#include "diagnostics/session_services.hpp"

#include "engine/core/log.hpp"
#include "engine/core/thread.hpp"

namespace diagnostics {
namespace {

class EngineThreadLauncher final : public ThreadLauncher {
 public:
  bool start(std::function<void()> body) override {
    // Any start result but Ok becomes false, without the reason.
    return thread_.start(std::move(body), "diagnostics writer") == engine::ThreadStartResult::Ok;
  }
  void join() override { thread_.join(); }

 private:
  engine::Thread thread_;
};

class EngineLogHooks final : public LogHookRegistry {
 public:
  void add(const std::shared_ptr<engine::LogHook>& hook) override { engine::log_add_hook(hook); }
  void remove(const std::shared_ptr<engine::LogHook>& hook) override {
    engine::log_remove_hook(hook);
  }
};

}  // namespace

std::shared_ptr<LogHookRegistry> engine_log_hooks() {
  static const auto hooks = std::make_shared<EngineLogHooks>();
  return hooks;
}

std::unique_ptr<ThreadLauncher> engine_thread_launcher() {
  return std::make_unique<EngineThreadLauncher>();
}

SessionServices default_session_services() {
  // The launcher function is passed uncalled, so no thread object exists until the holder of the
  // services asks for one.
  return {local_file_system(), default_clock(),    engine_platform_facts(),
          zip_archives(),      engine_log_hooks(), engine_thread_launcher};
}

}  // namespace diagnostics
