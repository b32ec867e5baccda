/*
 * Measures the process and its frames: percentiles, memory, CPU time and a steady clock, plus a
 * scratch folder that lives as long as its object. The time functions return running readings, so
 * a cost is the difference of two.
 */
#include "frame_stats.hpp"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <string>

namespace frame_bench {

FrameFigures frame_figures(std::vector<double> ms) {
  FrameFigures f;
  f.frames = ms.size();
  if (ms.empty()) return f;
  std::sort(ms.begin(), ms.end());
  const auto rank = [&](double q) {
    // Ranks count from 1 and become an index: for 10 frames, q = 0.95 gives ceil(9.5) = 10, index
    // 9. The clamps keep the index inside the vector.
    const auto k = std::size_t(std::ceil(q * double(ms.size())));
    return ms[std::min(ms.size() - 1, k == 0 ? 0 : k - 1)];
  };
  f.p50 = rank(0.50);
  f.p95 = rank(0.95);
  f.p99 = rank(0.99);
  f.max = ms.back();
  return f;
}

double resident_mb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  // Both fields are in pages, hence the page size below. An unreadable file leaves zeros.
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double process_cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double thread_cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double monotonic_seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

ScratchFolder::ScratchFolder() {
  std::random_device device;
  path_ = std::filesystem::temp_directory_path() /
          ("plinvor-bench-" + std::to_string(device()) + "-" + std::to_string(device()));
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  // A destructor must not throw, so a failed removal is dropped.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace frame_bench
