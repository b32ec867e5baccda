#pragma once
// Where the start-up's time goes: named parts (font load, shader compiles, glyph atlas,
// records, tree build, ...) timed where they happen, and the time since the process started.
// A part timed inside another is counted only in the inner one. Main thread only.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct StartupPart {
  std::string name;
  double ms = 0;
};

// Milliseconds since this program's static start (just after its libraries were loaded).
double ms_since_process_start();

// Every part timed so far, in the order they first ended; repeated parts add up.
const std::vector<StartupPart>& startup_parts();
void add_startup_time(std::string_view part, double ms);
void clear_startup_parts();  // tests

// Times its own scope into `part`, less the parts timed inside it.
class StartupPartTimer {
 public:
  explicit StartupPartTimer(std::string_view part);
  ~StartupPartTimer();
  StartupPartTimer(const StartupPartTimer&) = delete;
  StartupPartTimer& operator=(const StartupPartTimer&) = delete;

 private:
  std::string part_;
  double start_ms_;
  double inner_ms_ = 0;  // spent in timers nested inside this one
  StartupPartTimer* outer_;
};

}  // namespace engine
