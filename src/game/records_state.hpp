#pragma once
// The player's settings and records in memory: the user-data folder's single-instance lock, the
// records file, what it held at start-up, the best score and runs that play raises, and the
// file's writes on their worker (game_records.cpp).

#include <memory>
#include <string_view>
#include <vector>

#include "board/achievement_save_timer.hpp"
#include "board/records.hpp"
#include "engine/core/serial_worker.hpp"
#include "engine/os/instance_lock.hpp"

namespace game {

inline constexpr char INSTANCE_LOCK_NAME[] = "plinvor-instance.lock";

// The front end's notices about the records (interface texts, German source).
inline constexpr std::string_view SAVE_FAILED_NOTICE =
    "Fortschritt konnte nicht gespeichert werden.";
inline constexpr std::string_view UNREADABLE_RECORDS_NOTICE =
    "Gespeicherter Fortschritt konnte nicht gelesen werden.";

struct RecordsState {
  // One running game per user-data folder; held from the start of start-up to the end.
  engine::InstanceLock instance_lock;
  std::unique_ptr<board::RecordsFile> file;
  board::Records records;  // settings, choices, look history as loaded and saved
  int high_score = 0;
  int loaded_high_score = 0;  // the best score at load or last save; shutdown saves above it
  std::vector<board::RunRecord> score_records;
  // The last save of the records failed: what it held is not on disk (yet).
  bool last_save_failed = false;
  // The delayed write after achievement changes (game_achievements.cpp).
  board::AchievementSaveTimer achievement_save;
  // Writes of the file that must not hold up a frame, in the order play makes them. Declared
  // after `file`: it finishes its writes before the file goes.
  engine::SerialWorker writes{"records-writes"};
  // Each write waits for its end before play goes on: simulated frames (headless) pass in
  // microseconds, so a write that takes a real frame's time would land dozens of frames late.
  bool writes_wait = false;

  // Another copy of the game holds the folder: this one shows that and quits.
  bool second_copy() const {
    return instance_lock.state() == engine::InstanceLock::State::HeldElsewhere;
  }
};

}  // namespace game
