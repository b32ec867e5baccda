// Achievements in play: each counted placement feeds the rules core, new levels go to the
// toast, and a change is written 0.55 s later in one save for everything in that window.

#include "board/achievements.hpp"
#include "game/game.hpp"

namespace game {

void Game::_advance_achievements(int lines) {
  board::PlacementFacts facts;
  facts.dev_session = round_.dev_session;
  facts.game_over = round_.game_over;
  facts.in_play = shell_state_.mode == "play";
  facts.feedback_serial = scoring_.feedback_serial;
  facts.max_combo = scoring_.max_combo;
  facts.score = scoring_.score;
  facts.lines = lines;
  facts.board_empty = model_.empty();
  board::AchievementAdvance advance =
      board::advance_achievements(saved_.records.achievements, facts);
  if (!advance.changed) return;
  if (!advance.unlocks.empty())
    components_.front_end.get().show_achievement_feedback(advance.unlocks);
  saved_.achievement_save.queue();
}

void Game::_tick_achievement_save(double delta) {
  // A failed write keeps the statistics in memory; the next save writes them too.
  if (saved_.achievement_save.advance(delta)) _save_records_in_background();
}

void Game::_flush_achievement_save() {
  // The app may not come back: this one is written before play goes on.
  if (saved_.achievement_save.flush()) _save_records();
}

}  // namespace game
