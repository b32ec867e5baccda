/*
 * Measures elapsed time from one shared start point, reads local calendar time separately and
 * formats it as text.
 */
#include "diagnostics/clock.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace diagnostics {
namespace {

class SteadyClock final : public Clock {
 public:
  std::int64_t now_ms() const override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now() - start_).count();
  }

  LocalDateTime local_now() const override {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    // The reentrant call fills our own buffer, as any thread may ask; on failure the default
    // 1970-01-01 00:00:00 is returned.
    if (localtime_r(&now, &parts) == nullptr) return {};
    // tm counts years from 1900 and months from 0, so 125 and 0 become 2025 and 1.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
  }

 private:
  // Taken when the instance is built, at the first default_clock() call.
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace

std::shared_ptr<const Clock> default_clock() {
  // One instance for the process, so every user counts from the same start.
  static const auto clock = std::make_shared<const SteadyClock>();
  return clock;
}

std::string format_local(const LocalDateTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

}  // namespace diagnostics
