#include "engine/app/frame_pacer.hpp"

#include <chrono>
#include <thread>

namespace engine {
namespace {

std::uint64_t steady_usec() {
  using namespace std::chrono;
  return std::uint64_t(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

void sleep_usec(std::uint64_t usec) {
  std::this_thread::sleep_for(std::chrono::microseconds(usec));
}

}  // namespace

FramePacer::FramePacer(double rate_hz, Clock clock, Sleep sleep)
    : period_usec_(std::uint64_t(1e6 / (rate_hz > 0 ? rate_hz : 60.0) + 0.5)),
      clock_(clock ? std::move(clock) : Clock(steady_usec)),
      sleep_(sleep ? std::move(sleep) : Sleep(sleep_usec)) {}

double FramePacer::begin_frame() {
  const std::uint64_t now = clock_();
  double delta = double(period_usec_) / 1e6;
  if (started_ && now > last_start_) delta = double(now - last_start_) / 1e6;
  if (!started_) next_deadline_ = now;
  started_ = true;
  last_start_ = now;
  return delta;
}

void FramePacer::wait_for_next_frame(bool presented, const Wait& wait) {
  next_deadline_ += period_usec_;
  const std::uint64_t now = clock_();
  if (presented && display_paces()) {
    next_deadline_ = now;  // keep the grid current should the display stop pacing
    return;
  }
  if (now >= next_deadline_) {
    // More than a whole frame late: start a new grid rather than rushing to catch up.
    if (now - next_deadline_ > period_usec_) next_deadline_ = now;
    return;
  }
  if (wait) {
    if (wait(next_deadline_ - now)) next_deadline_ = clock_();
    return;
  }
  sleep_(next_deadline_ - now);
}

void FramePacer::reset() {
  started_ = false;
}

void FramePacer::note_present_duration(std::uint64_t usec) {
  // A slow average: one long swap (a compositor hiccup) does not switch pacing off.
  present_average_usec_ = present_average_usec_ * 0.9 + double(usec) * 0.1;
}

}  // namespace engine
