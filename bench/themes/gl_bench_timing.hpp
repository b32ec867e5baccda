#pragma once
// What the GPU benchmarks of the looks share: wall-clock milliseconds, a percentile of frame
// times, and one offscreen GL context for the whole run.

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/app/window.hpp"

namespace bench_gl {

using Clock = std::chrono::steady_clock;

inline double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

inline engine::Window* gl_window() {
  static std::unique_ptr<engine::Window> window = engine::create_offscreen_gl_context({64, 64});
  return window.get();
}

}  // namespace bench_gl
