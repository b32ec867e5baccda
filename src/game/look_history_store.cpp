/*
 * Copies the theme history into the in-memory records at once and, when there is a file, posts its
 * saving as a job.
 */
#include "game/look_history_store.hpp"

#include "themes/catalog/records_theme_history_store.hpp"

namespace game {

void store_history_in_records(const themes::ThemeHistory& history, board::Records& records) {
  records.recent_theme_choices = history.recent_theme_choices;
  records.neon_theme_streak = history.neon_theme_streak;
}

bool RecordsSyncedHistoryStore::save_theme_history(const themes::ThemeHistory& history) {
  store_history_in_records(history, records_);
  if (!file_) return false;
  // The job copies the history but only points to the file, which must outlive it.
  board::RecordsFile* file = file_.get();
  post_write_([file, history]() -> engine::SerialWorker::Completion {
    themes::RecordsThemeHistoryStore(*file).save_theme_history(history);
    return {};
  });
  return true;
}

}  // namespace game
