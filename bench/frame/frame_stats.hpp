#pragma once
// Small helpers of the frame benchmark: percentiles of frame times, the process's memory and
// CPU time, and a scratch user-data folder per run.

#include <cstddef>
#include <filesystem>
#include <vector>

namespace frame_bench {

struct FrameFigures {
  std::size_t frames = 0;
  double p50 = 0, p95 = 0, p99 = 0, max = 0;  // milliseconds
};

// Nearest-rank percentiles; all zeros for no frames.
FrameFigures frame_figures(std::vector<double> ms);

// Resident set size of this process now, in MB.
double resident_mb();
// CPU time this process has used so far (all threads, user and system), in seconds.
double process_cpu_seconds();
// CPU time the calling thread has used so far, in seconds.
double thread_cpu_seconds();
// CLOCK_MONOTONIC in seconds: comparable between processes of one machine.
double monotonic_seconds();

// A fresh folder under the system's temporary folder, removed again at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace frame_bench
