#pragma once
// Engine log hook that copies error-stream lines and error or warning reports into the
// diagnostics log. Runs on whichever thread logs; it touches only its sink's enqueue.

#include <memory>
#include <string_view>

#include "engine/core/log.hpp"

namespace diagnostics {

class DiagnosticWriter;

inline constexpr std::size_t kBacktraceCutChars = 6000;

class DiagnosticEngineCapture final : public engine::LogHook {
 public:
  // Set before the hook is registered and cleared only after it was unregistered, so the engine
  // never sees it change and no lock is needed.
  void set_sink(std::shared_ptr<DiagnosticWriter> sink) { sink_ = std::move(sink); }
  const std::shared_ptr<DiagnosticWriter>& sink() const { return sink_; }

  void log_message(std::string_view message, bool is_error_stream) override;
  void log_error(const engine::LogError& error) override;

 private:
  std::shared_ptr<DiagnosticWriter> sink_;
};

}  // namespace diagnostics
