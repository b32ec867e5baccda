// Cold start: this program runs itself again as a child that starts the game offscreen and
// stops after its first frame (or, for the comparison, the bare app that only clears), and
// the time from spawning the child to its first presented frame is taken, the median of five.
// The label names the child's parts of the start-up.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cold_start_child.hpp"
#include "frame_stats.hpp"

extern char** environ;

namespace frame_bench {
namespace {

constexpr int kRuns = 5;

struct ChildRun {
  double first_frame_ms = -1;  // from the spawn
  std::string parts;
};

ChildRun spawn_child(const char* what) {
  ChildRun out;
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return out;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  const std::string flag = std::string(kColdStartChildFlag) + "=" + what;
  char* argv[] = {const_cast<char*>("/proc/self/exe"), const_cast<char*>(flag.c_str()), nullptr};
  const double spawned = monotonic_seconds();
  pid_t pid = 0;
  const int error = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  std::string text;
  char buffer[512];
  ssize_t n = 0;
  while (error == 0 && (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0)
    text.append(buffer, std::size_t(n));
  close(pipe_fds[0]);
  if (error != 0) return out;
  int status = 0;
  waitpid(pid, &status, 0);
  double presented = 0;
  const auto at = text.find("presented=");
  if (at == std::string::npos) return out;
  presented = std::stod(text.substr(at + 10));
  out.first_frame_ms = (presented - spawned) * 1000.0;
  if (const auto parts = text.find("parts="); parts != std::string::npos)
    out.parts = text.substr(parts + 6, text.find('\n', parts) - parts - 6);
  return out;
}

double median_start(const char* what, std::string* parts) {
  std::vector<double> ms;
  for (int i = 0; i < kRuns; ++i) {
    const ChildRun run = spawn_child(what);
    if (run.first_frame_ms < 0) return -1;
    ms.push_back(run.first_frame_ms);
    if (parts) *parts = run.parts;
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

void BM_ColdStart(benchmark::State& state) {
  double game = 0, clear = 0;
  std::string parts;
  for (auto _ : state) {
    clear = median_start("clear", nullptr);
    game = median_start("game", &parts);
  }
  if (game < 0 || clear < 0) return state.SkipWithError("the child did not report a frame");
  state.counters["first_frame_ms"] = game;
  state.counters["clear_start_ms"] = clear;
  state.counters["x_clear"] = clear > 0 ? game / clear : 0;
  state.SetLabel(parts);
}
BENCHMARK(BM_ColdStart)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace frame_bench
