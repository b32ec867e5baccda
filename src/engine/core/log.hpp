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

// std::source_location where the library has it; clang 14 on libstdc++ 12 lacks the builtin
// behind it, so there a minimal stand-in built on the older builtins takes its place.
#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
struct SourceLocation {
  static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                          const char* function = __builtin_FUNCTION(),
                                          unsigned line = __builtin_LINE()) noexcept {
    SourceLocation where;
    where.file_ = file;
    where.function_ = function;
    where.line_ = line;
    return where;
  }
  constexpr const char* file_name() const noexcept { return file_; }
  constexpr const char* function_name() const noexcept { return function_; }
  constexpr unsigned line() const noexcept { return line_; }
  constexpr unsigned column() const noexcept { return 0; }

 private:
  const char* file_ = "";
  const char* function_ = "";
  unsigned line_ = 0;
};
#endif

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

// Receives every console line and every error report. Called from any thread. An error report
// reaches log_error only; its printed form is not repeated through log_message.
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

// Number of registered hooks (tests, diagnostics).
std::size_t log_hook_count();

// Engine warnings and errors: printed to stderr with their origin and reported to hooks.
void push_warning(std::string_view code, std::string_view rationale = {},
                  SourceLocation where = SourceLocation::current());
void push_error(std::string_view code, std::string_view rationale = {},
                SourceLocation where = SourceLocation::current());
// A report of any kind with an explicit origin (shader compiler, script-level errors).
void push_report(LogKind kind, std::string_view code, std::string_view rationale,
                 SourceLocation where, std::vector<std::string> backtrace = {});

}  // namespace engine
