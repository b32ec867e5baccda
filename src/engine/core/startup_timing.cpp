/*
 * Keeps a running total per named part, fed by scope timers that form a stack through g_innermost.
 * Each timer links to the one open around it, and on ending books its own share and passes its
 * full span outward. Timers must therefore end in the reverse order of their start.
 */
#include "engine/core/startup_timing.hpp"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {

const std::chrono::steady_clock::time_point g_process_start = std::chrono::steady_clock::now();
std::vector<StartupPart> g_parts;
StartupPartTimer* g_innermost = nullptr;

}  // namespace

double ms_since_process_start() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                   g_process_start)
      .count();
}

const std::vector<StartupPart>& startup_parts() {
  return g_parts;
}

void add_startup_time(std::string_view part, double ms) {
  auto it = std::find_if(g_parts.begin(), g_parts.end(),
                         [&](const StartupPart& p) { return p.name == part; });
  if (it == g_parts.end()) {
    g_parts.push_back({std::string(part), ms});
  } else {
    it->ms += ms;
  }
}

void clear_startup_parts() {
  g_parts.clear();
}

StartupPartTimer::StartupPartTimer(std::string_view part)
    : part_(part), start_ms_(ms_since_process_start()), outer_(g_innermost) {
  g_innermost = this;
}

StartupPartTimer::~StartupPartTimer() {
  const double spent = ms_since_process_start() - start_ms_;
  // With 100 ms spent, 30 of them in nested timers, this part gets 70, while the outer timer is
  // told of all 100.
  add_startup_time(part_, spent - inner_ms_);
  if (outer_ != nullptr) outer_->inner_ms_ += spent;
  g_innermost = outer_;
}

}  // namespace engine
