// Shutdown when the node leaves the tree: stop dealing first, so no job outlives the state it
// was copied from; then input, audio and diagnostics; the records only when the best rose.

#include "diagnostics/run_diagnostics.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/gui.hpp"
#include "game/game.hpp"

namespace game {

void Game::_exit_tree() {
  // A second copy started nothing and leaves the folder as the first copy has it.
  if (saved_.second_copy()) {
    if (get_tree() != nullptr && clock_.processor != 0)
      get_tree()->remove_frame_processor(clock_.processor);
    clock_.processor = 0;
    gui_.reset();
    return;
  }
  // 1. Deal jobs: normally joined already by the join node, which leaves before diagnostics.
  _puzzle_join_jobs();
  components_.extension.get().shutdown();
  // 2.
  _set_drag_input_fast(false);
  // 3, 4 and 6. Sound: the queued round sound, the players, the synthesised cache.
  components_.sound.get().shutdown();
  if (audio_device_) audio_device_->close();
  // 5. Diagnostics write the session end and drop the unclean-exit marker.
  if (diagnostics_ != nullptr) {
    diagnostics_->set_game(nullptr);
    diagnostics_->shutdown();
  }
  // 7. The writes on their way end first: one that failed is made good here.
  finish_records_writes();
  // Also when the last save failed: a run that made the list but not the best is not lost;
  // and when achievements still wait for their delayed save.
  const bool achievements_pending = saved_.achievement_save.flush();
  if (saved_.high_score > saved_.loaded_high_score || saved_.last_save_failed ||
      achievements_pending)
    _save_records();
  if (get_tree() != nullptr && clock_.processor != 0)
    get_tree()->remove_frame_processor(clock_.processor);
  clock_.processor = 0;
  gui_.reset();
}

}  // namespace game
