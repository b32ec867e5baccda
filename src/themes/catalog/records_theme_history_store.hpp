#pragma once
// The theme history in the records file `marlune_records.cfg` (section "app", keys
// "recent_themes" and "neon_theme_streak").

#include "board/records.hpp"
#include "themes/catalog/theme_history.hpp"

namespace themes {

class RecordsThemeHistoryStore final : public ThemeHistoryStore {
 public:
  explicit RecordsThemeHistoryStore(board::RecordsFile& file) : file_(file) {}
  // Warns "Themen-Historie konnte nicht gespeichert werden." on failure.
  bool save_theme_history(const ThemeHistory& history) override;

 private:
  board::RecordsFile& file_;
};

// The history as loaded with the other records at start-up.
ThemeHistory theme_history_from_records(const board::Records& records);

}  // namespace themes
