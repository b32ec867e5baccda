/*
 * Routes every time query through one atomic pointer to the current source, which starts at the
 * system clock and can be swapped while other threads read.
 */
#include "engine/time/clock.hpp"

#include <chrono>
#include <ctime>

namespace engine {
namespace {

// Taken during static initialisation, so "since program start" holds for the first caller too.
const std::chrono::steady_clock::time_point g_program_start = std::chrono::steady_clock::now();

class SystemClock final : public ClockSource {
 public:
  std::uint64_t now_usec() override {
    const auto elapsed = std::chrono::steady_clock::now() - g_program_start;
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
  }

  LocalDateTime now_local() override {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    LocalDateTime result;
    // On failure the caller gets the default date, 1 January 1970.
    if (localtime_r(&now, &parts) == nullptr) return result;
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become January 2024.
    result.year = parts.tm_year + 1900;
    result.month = parts.tm_mon + 1;
    result.day = parts.tm_mday;
    result.weekday = parts.tm_wday;
    result.hour = parts.tm_hour;
    result.minute = parts.tm_min;
    result.second = parts.tm_sec;
    // A negative tm_isdst means unknown and counts as no daylight saving.
    result.dst = parts.tm_isdst > 0;
    return result;
  }
};

SystemClock g_system_clock;
std::atomic<ClockSource*> g_source{&g_system_clock};

}  // namespace

std::uint64_t ticks_usec() {
  return g_source.load(std::memory_order_acquire)->now_usec();
}

std::uint64_t ticks_msec() {
  // Rounds down: 1999 microseconds give 1.
  return ticks_usec() / 1000;
}

LocalDateTime local_date_time() {
  return g_source.load(std::memory_order_acquire)->now_local();
}

void set_clock_source(ClockSource* source) {
  // The release pairs with the acquire loads above, so a thread that sees the new pointer also
  // sees the object as it was set up before.
  g_source.store(source != nullptr ? source : &g_system_clock, std::memory_order_release);
}

std::uint64_t ManualClock::now_usec() {
  return usec_.load(std::memory_order_relaxed);
}

LocalDateTime ManualClock::now_local() {
  // The date is several fields, so the lock keeps a reader from seeing half of an update.
  std::lock_guard lock(local_mutex_);
  return local_;
}

void ManualClock::advance_usec(std::uint64_t usec) {
  usec_.fetch_add(usec, std::memory_order_relaxed);
}

void ManualClock::set_usec(std::uint64_t usec) {
  usec_.store(usec, std::memory_order_relaxed);
}

void ManualClock::set_local(const LocalDateTime& local) {
  std::lock_guard lock(local_mutex_);
  local_ = local;
}

ScopedClockSource::ScopedClockSource(ClockSource& source)
    : previous_(g_source.exchange(&source, std::memory_order_acq_rel)) {}

ScopedClockSource::~ScopedClockSource() {
  // Nested scopes must end in reverse order, or an outer clock's pointer is put back after its
  // scope has ended.
  set_clock_source(previous_);
}

}  // namespace engine
