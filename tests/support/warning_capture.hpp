/*
 * Registers a hook with the engine's log for the object's lifetime and copies what arrives into
 * two lists under one mutex. The readers take that mutex and return copies, so a test may read
 * while other threads still log.
 */
#pragma once
// Collects the engine warnings (and, apart, the engine errors) raised while it is alive.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.hpp"

namespace plinvor::test {

class WarningCapture {
 public:
  struct Warning {
    std::string code;
    std::string rationale;
  };

  WarningCapture() : hook_(std::make_shared<Hook>()) { engine::log_add_hook(hook_); }
  ~WarningCapture() { engine::log_remove_hook(hook_); }
  WarningCapture(const WarningCapture&) = delete;
  WarningCapture& operator=(const WarningCapture&) = delete;

  std::vector<std::string> codes() const {
    std::vector<std::string> codes;
    // Takes no lock of its own: warnings() does, and locking this mutex twice in one thread is not
    // allowed.
    for (const Warning& warning : warnings()) codes.push_back(warning.code);
    return codes;
  }
  std::vector<Warning> warnings() const {
    std::lock_guard lock(hook_->mutex);
    return hook_->warnings;
  }
  std::vector<std::string> error_codes() const {
    std::lock_guard lock(hook_->mutex);
    return hook_->errors;
  }
  // Whether a warning with this code names `text` in its rationale.
  bool has(std::string_view code, std::string_view text) const {
    for (const Warning& warning : warnings()) {
      // An empty `text` matches every warning with that code.
      if (warning.code == code && warning.rationale.find(text) != std::string::npos) return true;
    }
    return false;
  }

 private:
  struct Hook : engine::LogHook {
    void log_message(std::string_view, bool) override {}
    void log_error(const engine::LogError& error) override {
      std::lock_guard lock(mutex);
      if (error.kind == engine::LogKind::Warning) warnings.push_back({error.code, error.rationale});
      // Errors keep only their code, and other kinds, such as shader errors, land in neither list.
      if (error.kind == engine::LogKind::Error) errors.push_back(error.code);
    }
    mutable std::mutex mutex;
    std::vector<Warning> warnings;
    std::vector<std::string> errors;
  };
  std::shared_ptr<Hook> hook_;
};

}  // namespace plinvor::test
