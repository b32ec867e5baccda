#pragma once
// Where the game node's look history goes: the records file's two history keys, and the same
// two fields of the records the node keeps in memory, so that a later full save of the records
// (game over, shutdown, the launch marker) writes the current history instead of the one loaded
// at start-up.

#include <functional>
#include <memory>

#include "board/records.hpp"
#include "engine/core/serial_worker.hpp"
#include "themes/catalog/theme_history.hpp"

namespace game {

class RecordsSyncedHistoryStore final : public themes::ThemeHistoryStore {
 public:
  using PostWrite = std::function<void(engine::SerialWorker::Job)>;
  // `file` may be empty (records not loaded yet, or none); the save then only updates memory.
  // `post_write` queues the file's write behind the records' other writes.
  RecordsSyncedHistoryStore(board::Records& records, std::unique_ptr<board::RecordsFile>& file,
                            PostWrite post_write)
      : records_(records), file_(file), post_write_(std::move(post_write)) {}

  // True once the write is queued; a write that fails warns when it fails, and play goes on
  // with the history in memory.
  bool save_theme_history(const themes::ThemeHistory& history) override;

 private:
  board::Records& records_;
  std::unique_ptr<board::RecordsFile>& file_;
  PostWrite post_write_;
};

// Copies the history into the records kept in memory.
void store_history_in_records(const themes::ThemeHistory& history, board::Records& records);

}  // namespace game
