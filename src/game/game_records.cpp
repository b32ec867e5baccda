// The records file in memory: loaded once at start-up, saved whole at game over, at shutdown
// when the best score rose, and by the look history. The saves in play (achievements, game
// over, the look history, the launch marker) are written on the records' worker, so that a
// write that syncs to disk never holds up a frame; the others wait for those first. A save
// that fails is not silent: the front end shows a notice, and the next save point tries again.

#include <algorithm>
#include <memory>
#include <string>

#include "board/records.hpp"
#include "engine/core/log.hpp"
#include "game/game.hpp"
#include "game/second_copy_notice.hpp"

namespace game {

bool Game::_take_user_data_folder() {
  const std::filesystem::path lock_path = user_data_dir_ / INSTANCE_LOCK_NAME;
  saved_.instance_lock = engine::InstanceLock::acquire(lock_path);
  switch (saved_.instance_lock.state()) {
    case engine::InstanceLock::State::Held:
      return true;
    case engine::InstanceLock::State::Unavailable:
      // Without the lock two copies could still share the folder; the saves merge for that.
      engine::push_warning("Einzelstart-Sperre nicht verfügbar; das Spiel läuft ohne sie.",
                           saved_.instance_lock.error());
      return true;
    case engine::InstanceLock::State::HeldElsewhere:
      break;
  }
  // Nothing of the folder is read or written from here on.
  set_process(false);
  set_process_input(false);
  add_child(std::make_unique<SecondCopyNotice>(layout_.logical_size));
  return false;
}

void Game::_load_records() {
  saved_.file =
      std::make_unique<board::RecordsFile>(user_data_dir_ / std::string(board::RECORDS_FILE_NAME));
  saved_.records = saved_.file->load_records();
  saved_.high_score = saved_.records.high_score;
  saved_.loaded_high_score = saved_.records.previous_high_score;
  saved_.score_records = saved_.records.score_records;
  // The history is process-wide: a later game node of the same process keeps the list in
  // memory; the Neon streak belongs to each node and comes from the file.
  themes::ThemeSessionState& session = theme_session();
  if (!session.session_theme_initialized) {
    session.history.recent_theme_choices = saved_.records.recent_theme_choices;
  }
  session.history.neon_theme_streak = saved_.records.neon_theme_streak;
}

void Game::_gather_records_for_save() {
  saved_.records.high_score = saved_.high_score;
  saved_.records.score_records = saved_.score_records;
  // A full save writes the look history as well: the current one, not the one loaded.
  store_history_in_records(theme_session().history, saved_.records);
}

bool Game::_save_records() {
  if (!saved_.file) return false;
  // The file sees every save in the order play made them.
  finish_records_writes();
  _gather_records_for_save();
  board::Records merged = saved_.records;
  // The records file warns on the console; the player gets the notice; play goes on.
  const bool saved = saved_.file->save_records(merged, round_.dev_session);
  _take_records_save(saved, merged, round_.dev_session);
  return saved;
}

void Game::_save_records_in_background() {
  if (!saved_.file) return;
  _gather_records_for_save();
  board::RecordsFile* file = saved_.file.get();
  _post_records_write([this, file, records = saved_.records,
                       dev = round_.dev_session]() mutable -> engine::SerialWorker::Completion {
    const bool saved = file->save_records(records, dev);
    return [this, saved, records = std::move(records), dev] {
      _take_records_save(saved, records, dev);
    };
  });
}

void Game::_take_records_save(bool saved, const board::Records& merged, bool dev_session) {
  _note_save(saved);
  if (!saved) return;
  // Whatever another writer had stored counts too.
  board::merge_earned(saved_.records, merged);
  saved_.high_score = std::max(saved_.high_score, merged.high_score);
  saved_.score_records = board::merged_runs(saved_.score_records, merged.score_records);
  if (!dev_session) saved_.loaded_high_score = std::max(saved_.loaded_high_score, merged.high_score);
}

void Game::_post_records_write(engine::SerialWorker::Job job) {
  saved_.writes.post(std::move(job));
  if (saved_.writes_wait) finish_records_writes();
}

void Game::_mark_app_launched() {
  if (!saved_.file) return;
  // A records file that could not be read is left alone, and the player is told so; otherwise
  // a failed marker tells that saving fails.
  const bool unreadable = saved_.file->last_load() == board::StoredRecords::Unreadable;
  if (unreadable) components_.front_end.get().show_notice(UNREADABLE_RECORDS_NOTICE);
  board::RecordsFile* file = saved_.file.get();
  _post_records_write([this, file, records = saved_.records,
                       unreadable]() mutable -> engine::SerialWorker::Completion {
    const bool saved = file->mark_app_launched(records);
    return [this, saved, unreadable, seen = records.porcelain_welcome_seen] {
      saved_.records.porcelain_welcome_seen = saved_.records.porcelain_welcome_seen || seen;
      if (!saved && !unreadable) components_.front_end.get().show_notice(SAVE_FAILED_NOTICE);
    };
  });
}

void Game::_note_save(bool saved) {
  saved_.last_save_failed = !saved;
  if (!saved) components_.front_end.get().show_notice(SAVE_FAILED_NOTICE);
}

}  // namespace game
