// The progress reset: the records file first, then memory, so a failed write changes nothing.

#include "dealing/deal_pipeline.hpp"
#include "engine/core/scene_tree.hpp"
#include "game/game.hpp"

namespace game {

bool Game::_perform_progress_reset() {
  if (!saved_.file) return false;
  // A save on its way would bring the old progress back after the reset.
  finish_records_writes();
  // 1 and 2. The file: progress zeroed, the settings as they are now, every other key kept.
  if (!saved_.file->perform_progress_reset(saved_.records)) return false;

  // 3. Memory follows the file.
  saved_.high_score = 0;
  saved_.loaded_high_score = 0;
  saved_.score_records.clear();
  saved_.records.high_score = 0;
  saved_.records.previous_high_score = 0;
  saved_.records.score_records.clear();
  board::AchievementProgress& achievements = saved_.records.achievements;
  achievements.achievement_stats = board::AchievementStats{};
  achievements.achievement_levels = board::AchievementLevels{};
  // The dealing state goes: no trio planned for the old round may be adopted.
  ++round_.offer_epoch;
  if (dealing::DealPipeline* pipeline = deal_pipeline()) pipeline->progress_reset();
  // What the round showed goes as at a round start (tray, reward visuals, the toast, the score
  // and combo, the placement counters).
  _reset_round_state();
  round_.game_over = false;
  round_.result_pending = false;
  ++round_.result_serial;
  _clear_result();
  drag_.active_piece = -1;
  drag_.active_pointer = -1;
  round_.round_best_before = 0;
  _set_displayed_score(0);
  _update_hud();

  // 4.
  shell_state_.settings_from_game = false;
  get_tree()->set_paused(false);
  _show_home();
  return true;
}

}  // namespace game
