// A process that keeps saving its records is killed with SIGKILL at random moments, over and
// over. After each kill the file must load, and its best score must never go backwards nor fall
// below a save the killed process saw succeed: 0 lost. Temporary files a kill left behind go at
// the next load.
//
// usage: records_kill_loop [--kills N] [--seed S] [--max-delay-us U]

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "board/records.hpp"

namespace {

// Saves forever, like a game at its save points, and tells the parent each best score that is
// on disk for sure.
[[noreturn]] void keep_saving(const std::filesystem::path& path, int acks) {
  board::RecordsFile file(path);
  board::Records records = file.load_records();
  for (;;) {
    records.high_score += 1;
    records.score_records = board::merged_runs({{records.high_score, 1}}, records.score_records);
    records.achievements.achievement_stats.lines_total += 1;
    records.setting_muted = !records.setting_muted;
    if (file.save_records(records, false)) {
      const int best = records.high_score;
      if (::write(acks, &best, sizeof best) != sizeof best) ::_exit(2);
    }
  }
}

int last_ack(int acks) {
  int best = -1;
  int value = 0;
  while (::read(acks, &value, sizeof value) == sizeof value) best = value;
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  int kills = 1000;
  unsigned seed = 20261231;
  int max_delay_us = 20000;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const int value = std::atoi(argv[i + 1]);
    if (option == "--kills") kills = value;
    if (option == "--seed") seed = static_cast<unsigned>(value);
    if (option == "--max-delay-us") max_delay_us = value;
  }
  const auto folder = std::filesystem::temp_directory_path() /
                      ("plinvor-kill-loop-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto path = folder / std::string(board::RECORDS_FILE_NAME);

  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay(0, max_delay_us);
  int best_seen = 0;
  int lost = 0;
  int unloadable = 0;
  int saves = 0;
  int killed_temps = 0;  // temporary files of killed saves, removed by the next load
  for (int round = 0; round < kills; ++round) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return 3;
    const pid_t child = ::fork();
    if (child < 0) return 3;
    if (child == 0) {
      ::close(pipe_ends[0]);
      keep_saving(path, pipe_ends[1]);
    }
    ::close(pipe_ends[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const int acked = last_ack(pipe_ends[0]);
    ::close(pipe_ends[0]);

    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (engine::is_temp_name_for(entry.path().filename().string(), path.filename().string()))
        ++killed_temps;
    }
    board::RecordsFile file(path);
    const board::Records loaded = file.load_records();
    const bool readable = file.last_load() == board::StoredRecords::Loaded ||
                          (file.last_load() == board::StoredRecords::Missing && best_seen == 0);
    if (!readable) ++unloadable;
    if (loaded.high_score < best_seen || loaded.high_score < acked) {
      ++lost;
      std::fprintf(stderr, "kill %d: best %d on disk, %d before, %d saved for sure\n", round,
                   loaded.high_score, best_seen, acked);
    }
    if (acked > 0) saves += acked - best_seen;
    best_seen = std::max(best_seen, loaded.high_score);
  }
  int leftovers = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename() != path.filename()) ++leftovers;
  }
  std::filesystem::remove_all(folder);
  std::printf(
      "%d kills, %d saves acknowledged, best %d, %d lost, %d unloadable, %d temporary files of "
      "killed saves removed, %d files left\n",
      kills, saves, best_seen, lost, unloadable, killed_temps, leftovers);
  return lost == 0 && unloadable == 0 && leftovers == 0 ? 0 : 1;
}
