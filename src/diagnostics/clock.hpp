#pragma once
// Time as diagnostics sees it: a monotonic millisecond reading for log lines and stall ages, and
// the local wall time for session texts and summary headers. Injected so tests control both.

#include <cstdint>
#include <memory>
#include <string>

namespace diagnostics {

struct LocalDateTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since program start, never set back. Called from any thread.
  virtual std::int64_t now_ms() const = 0;
  virtual LocalDateTime local_now() const = 0;
};

// steady_clock for the monotonic reading, the system clock in local time for the wall time.
std::shared_ptr<const Clock> default_clock();

// YYYY-MM-DDTHH:MM:SS
std::string format_local(const LocalDateTime& time);

}  // namespace diagnostics
