/*
 * Registers a log hook for the lifetime of the object and keeps the codes of the warnings it
 * receives in arrival order, with a mutex guarding the list while other code logs.
 */
#pragma once
// Collects the engine warnings raised while it is alive.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.hpp"

namespace board {

class WarningCapture {
 public:
  WarningCapture() : hook_(std::make_shared<Hook>()) { engine::log_add_hook(hook_); }
  ~WarningCapture() { engine::log_remove_hook(hook_); }
  WarningCapture(const WarningCapture&) = delete;
  WarningCapture& operator=(const WarningCapture&) = delete;

  std::vector<std::string> codes() const {
    std::lock_guard lock(hook_->mutex);
    return hook_->codes;
  }

 private:
  struct Hook : engine::LogHook {
    void log_message(std::string_view, bool) override {}
    void log_error(const engine::LogError& error) override {
      // Other kinds return before the lock is taken, so codes() lists warnings only, repeats
      // included.
      if (error.kind != engine::LogKind::Warning) return;
      std::lock_guard lock(mutex);
      codes.push_back(error.code);
    }
    mutable std::mutex mutex;
    std::vector<std::string> codes;
  };
  std::shared_ptr<Hook> hook_;
};

}  // namespace board
