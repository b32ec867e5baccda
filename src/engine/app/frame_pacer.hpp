#pragma once
// Keeps the loop at a steady rate when nothing else does (no vsync under Xvfb or the
// offscreen driver). Deadlines sit on a fixed grid, so oversleeping one frame does not push
// every later frame back; a loop that falls far behind restarts the grid instead of racing.
// Where the buffer swap itself waits for the display (real vsync), the pacer stands aside:
// sleeping on a grid of its own would beat against the display's and drop frames.

#include <cstdint>
#include <functional>

namespace engine {

class FramePacer {
 public:
  using Clock = std::function<std::uint64_t()>;  // microseconds, monotonic
  using Sleep = std::function<void(std::uint64_t usec)>;
  // Waits at most `usec`; true when something (an input event) cut the wait short.
  using Wait = std::function<bool(std::uint64_t usec)>;

  // Defaults: the steady clock and the thread's sleep.
  explicit FramePacer(double rate_hz = 60.0, Clock clock = {}, Sleep sleep = {});

  // Marks the start of a frame; returns the time since the previous start in seconds (the
  // nominal frame time for the first frame).
  double begin_frame();
  // Sleeps until the next deadline. A frame that was not presented (nothing had changed) is
  // paced here even where the display paces presented ones. `wait`, when given, sleeps
  // instead and may return early: the next frame then starts at once and the grid anew.
  void wait_for_next_frame(bool presented = true, const Wait& wait = {});
  // Forgets the schedule, e.g. after the app returns from the background.
  void reset();
  // How long presenting the last frame took; a swap that blocks for a good part of a frame
  // means the display paces the loop.
  void note_present_duration(std::uint64_t usec);
  bool display_paces() const { return present_average_usec_ > double(period_usec_) * 0.4; }

  std::uint64_t period_usec() const { return period_usec_; }

 private:
  std::uint64_t period_usec_;
  Clock clock_;
  Sleep sleep_;
  std::uint64_t last_start_ = 0;
  std::uint64_t next_deadline_ = 0;
  bool started_ = false;
  double present_average_usec_ = 0.0;
};

}  // namespace engine
