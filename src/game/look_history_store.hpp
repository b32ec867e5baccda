#pragma once
// Where the game node's look history goes: the records file's two history keys, and the same
// two fields of the records the node keeps in memory, so that a later full save of the records
// (game over, shutdown, the launch marker) writes the current history instead of the one loaded
// at start-up.

#include <memory>

#include "board/records.hpp"
#include "themes/catalog/theme_history.hpp"

namespace game {

class RecordsSyncedHistoryStore final : public themes::ThemeHistoryStore {
 public:
  // `file` may be empty (records not loaded yet, or none); the save then only updates memory.
  RecordsSyncedHistoryStore(board::Records& records, std::unique_ptr<board::RecordsFile>& file)
      : records_(records), file_(file) {}

  bool save_theme_history(const themes::ThemeHistory& history) override;

 private:
  board::Records& records_;
  std::unique_ptr<board::RecordsFile>& file_;
};

// Copies the history into the records kept in memory.
void store_history_in_records(const themes::ThemeHistory& history, board::Records& records);

}  // namespace game
