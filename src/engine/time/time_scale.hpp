#pragma once
// The global time scale of tweens and timers (slow motion, fast-forward in tools). Nodes'
// _process keeps the real delta; tweens and timers can opt out with "ignore time scale".
// Main thread only.

namespace engine {

// 1 is real time. Negative or non-finite values are refused (warning) and 0 freezes.
void set_time_scale(double scale);
double get_time_scale();

}  // namespace engine
