#pragma once
// Engine log channels: printed lines, warnings and errors, fanned out to stdout/stderr and to
// every registered hook. Safe from any thread; a hook may log again without deadlocking
// (nested calls made inside a hook reach the console but are not fed back to hooks).

#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogKind { Error, Warning, Script, Shader };

// One engine error or warning, as a hook receives it.
struct LogError {
  std::string function;
  std::string file;
  int line = 0;
  std::string code;       // what failed, e.g. the failed condition or the message
  std::string rationale;  // why, may be empty
  LogKind kind = LogKind::Error;
  std::vector<std::string> backtrace;  // may be empty
};

// Receives every console line and every error report. Called from any thread.
class LogHook {
 public:
  virtual ~LogHook() = default;
  virtual void log_message(std::string_view message, bool is_error_stream) = 0;
  virtual void log_error(const LogError& error) = 0;
};

// Registering twice is a no-op. Unregistering waits until calls in flight on other threads
// have returned, so the hook may be destroyed right after; called from inside the same hook
// it does not wait for itself.
void log_add_hook(std::shared_ptr<LogHook> hook);
void log_remove_hook(const std::shared_ptr<LogHook>& hook);

// A plain line on stdout (is_error_stream false) or stderr (true).
void log_print(std::string_view message);
void log_print_error(std::string_view message);

// Engine warnings and errors: printed to stderr with their origin and reported to hooks.
void push_warning(std::string_view code, std::string_view rationale = {},
                  std::source_location where = std::source_location::current());
void push_error(std::string_view code, std::string_view rationale = {},
                std::source_location where = std::source_location::current());
// A report of any kind with an explicit origin (shader compiler, script-level errors).
void push_report(LogKind kind, std::string_view code, std::string_view rationale,
                 std::source_location where, std::vector<std::string> backtrace = {});

}  // namespace engine
