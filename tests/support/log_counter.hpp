#pragma once
// Counts the engine's warnings, errors and shader errors raised while it is alive, from any
// thread.

#include <atomic>
#include <memory>

#include "engine/core/log.hpp"

namespace plinvor::test {

class LogCounter {
 public:
  LogCounter() : hook_(std::make_shared<Hook>()) { engine::log_add_hook(hook_); }
  ~LogCounter() { engine::log_remove_hook(hook_); }
  LogCounter(const LogCounter&) = delete;
  LogCounter& operator=(const LogCounter&) = delete;

  int warnings() const { return hook_->warnings.load(); }
  int errors() const { return hook_->errors.load(); }
  int shader_errors() const { return hook_->shader_errors.load(); }
  int all() const { return hook_->all.load(); }
  // Everything but warnings: engine, script and shader errors.
  int failures() const { return all() - warnings(); }

 private:
  struct Hook : engine::LogHook {
    std::atomic<int> warnings{0}, errors{0}, shader_errors{0}, all{0};
    void log_message(std::string_view, bool) override {}
    void log_error(const engine::LogError& error) override {
      ++all;
      if (error.kind == engine::LogKind::Warning) ++warnings;
      if (error.kind == engine::LogKind::Error) ++errors;
      if (error.kind == engine::LogKind::Shader) ++shader_errors;
    }
  };
  std::shared_ptr<Hook> hook_;
};

}  // namespace plinvor::test
