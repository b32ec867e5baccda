#pragma once
// Monotonic and wall clocks. Everything that measures time slices, deal timings or frame spikes
// reads these, so tests can swap in a fake source instead of sleeping.

#include <atomic>
#include <cstdint>
#include <mutex>

namespace engine {

// Local calendar time as the player's device shows it.
struct LocalDateTime {
  int year = 1970;
  int month = 1;    // 1..12
  int day = 1;      // 1..31
  int weekday = 4;  // 0 = Sunday .. 6 = Saturday
  int hour = 0;     // 0..23
  int minute = 0;   // 0..59
  int second = 0;   // 0..60 (leap second)
  bool dst = false;
};

// Microseconds since program start, never going backwards. Safe from any thread.
std::uint64_t ticks_usec();
// Milliseconds since program start.
std::uint64_t ticks_msec();
// The wall clock in local time.
LocalDateTime local_date_time();

// A replaceable time source. The default reads the steady and system clocks.
class ClockSource {
 public:
  virtual ~ClockSource() = default;
  virtual std::uint64_t now_usec() = 0;
  virtual LocalDateTime now_local() = 0;
};

// Installs `source` (nullptr restores the system clock). The caller keeps it alive while it
// is installed and calls from other threads may still be reading it.
void set_clock_source(ClockSource* source);

// A hand-driven clock for tests: time moves only when advanced. Safe from any thread.
class ManualClock final : public ClockSource {
 public:
  std::uint64_t now_usec() override;
  LocalDateTime now_local() override;
  void advance_usec(std::uint64_t usec);
  void set_usec(std::uint64_t usec);
  void set_local(const LocalDateTime& local);

 private:
  std::atomic<std::uint64_t> usec_{0};
  std::mutex local_mutex_;
  LocalDateTime local_{};
};

// Installs a clock for the lifetime of the scope and restores the previous one.
class ScopedClockSource {
 public:
  explicit ScopedClockSource(ClockSource& source);
  ~ScopedClockSource();
  ScopedClockSource(const ScopedClockSource&) = delete;
  ScopedClockSource& operator=(const ScopedClockSource&) = delete;

 private:
  ClockSource* previous_;
};

}  // namespace engine
