/*
 * Registers a log hook for its own lifetime and counts the reports of kind Error; other kinds and
 * plain messages don't count.
 */
#pragma once
// Counts engine errors reported while it is alive.

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"

namespace engine::testing_support {

class ErrorCounter {
 public:
  ErrorCounter() : hook_(std::make_shared<Hook>()) { log_add_hook(hook_); }
  ~ErrorCounter() { log_remove_hook(hook_); }
  // A copy would share the hook, and whichever object died first would unregister it for both.
  ErrorCounter(const ErrorCounter&) = delete;
  ErrorCounter& operator=(const ErrorCounter&) = delete;

  int errors() const { return hook_->errors.load(); }

 private:
  struct Hook : LogHook {
    // Atomic, so reports from several threads add up.
    std::atomic<int> errors{0};
    void log_message(std::string_view, bool) override {}
    void log_error(const LogError& error) override {
      if (error.kind == LogKind::Error) ++errors;
    }
  };
  std::shared_ptr<Hook> hook_;
};

}  // namespace engine::testing_support
