#include "themes/catalog/records_theme_history_store.hpp"

namespace themes {

bool RecordsThemeHistoryStore::save_theme_history(const ThemeHistory& history) {
  // The records file writes only these two keys of the record on this path.
  board::Records records;
  records.recent_theme_choices = history.recent_theme_choices;
  records.neon_theme_streak = history.neon_theme_streak;
  return file_.save_theme_history(records);
}

ThemeHistory theme_history_from_records(const board::Records& records) {
  return {records.recent_theme_choices, records.neon_theme_streak};
}

}  // namespace themes
