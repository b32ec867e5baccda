// The records file in memory: loaded once at start-up, saved whole at game over, at shutdown
// when the best score rose, and by the look history. A save that fails is not silent: the front
// end shows a notice, and the next save point tries again.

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

bool Game::_save_records() {
  if (!saved_.file) return false;
  saved_.records.high_score = saved_.high_score;
  saved_.records.score_records = saved_.score_records;
  // A full save writes the look history as well: the current one, not the one loaded.
  store_history_in_records(theme_session().history, saved_.records);
  // The records file warns on the console; the player gets the notice; play goes on.
  const bool saved = saved_.file->save_records(saved_.records, round_.dev_session);
  _note_save(saved);
  if (!saved) return false;
  // The save merged with the stored file: whatever another writer had stored counts too.
  saved_.high_score = saved_.records.high_score;
  saved_.score_records = saved_.records.score_records;
  if (!round_.dev_session) saved_.loaded_high_score = saved_.high_score;
  return true;
}

void Game::_note_save(bool saved) {
  saved_.last_save_failed = !saved;
  if (!saved) components_.front_end.get().show_notice(SAVE_FAILED_NOTICE);
}

}  // namespace game
