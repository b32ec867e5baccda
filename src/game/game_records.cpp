// The records file in memory: loaded once at start-up, saved whole at game over, at shutdown
// when the best score rose, and by the look history.

#include <memory>
#include <string>

#include "board/records.hpp"
#include "game/game.hpp"

namespace game {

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
  // The records file reports its own failure as a warning; play goes on either way.
  return saved_.file->save_records(saved_.records, round_.dev_session);
}

}  // namespace game
