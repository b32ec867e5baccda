/*
 * Construction registers a shared hook with the log and destruction removes it; in between, the
 * hook tallies reported errors into two atomics that the accessors read.
 */
#pragma once
// Counts engine errors reported while it is alive.

#include <atomic>
#include <memory>

#include "engine/core/log.hpp"

namespace engine::testing {

class ErrorCounter {
 public:
  ErrorCounter() : hook_(std::make_shared<Hook>()) { log_add_hook(hook_); }
  ~ErrorCounter() { log_remove_hook(hook_); }
  int errors() const { return hook_->errors.load(); }
  int shader_errors() const { return hook_->shader_errors.load(); }

 private:
  struct Hook : LogHook {
    std::atomic<int> errors{0};
    std::atomic<int> shader_errors{0};
    void log_message(std::string_view, bool) override {}
    void log_error(const LogError& error) override {
      // Shader errors are tallied apart, so errors() stays 0 when only those occur.
      if (error.kind == LogKind::Error) ++errors;
      if (error.kind == LogKind::Shader) ++shader_errors;
    }
  };
  std::shared_ptr<Hook> hook_;
};

}  // namespace engine::testing
