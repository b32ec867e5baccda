#include "diagnostics/engine_capture.hpp"

#include "diagnostics/diagnostic_writer.hpp"
#include "diagnostics/utf8_text.hpp"

namespace diagnostics {

void DiagnosticEngineCapture::log_message(std::string_view message, bool is_error_stream) {
  if (!is_error_stream || !sink_) return;
  // Console lines arrive with their line feed; the log keeps one line per entry.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
    message.remove_suffix(1);
  }
  sink_->enqueue("engine_stderr", message);
}

void DiagnosticEngineCapture::log_error(const engine::LogError& error) {
  if (!sink_) return;
  try {
    Json backtrace = Json::array();
    for (const std::string& trace : error.backtrace) {
      backtrace.push_back(std::string(first_chars(trace, kBacktraceCutChars)));
    }
    const Json data = {{"function", error.function},
                       {"file", error.file},
                       {"line", error.line},
                       {"kind", static_cast<int>(error.kind)},
                       {"backtrace", std::move(backtrace)}};
    sink_->enqueue("engine_error", error.rationale.empty() ? error.code : error.rationale, data);
  } catch (...) {
    // Logging must never throw back into the engine.
  }
}

}  // namespace diagnostics
