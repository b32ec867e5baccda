/*
 * Pays out a board clear in two steps: the pattern at once, unless motion is reduced, then
 * finish(), which switches the look and celebrates. reward() decides when finish() runs: directly,
 * or from a coroutine that first waits out the Paper or Lumen transition. Each coroutine carries
 * the round and move numbers read at the start, and still_current() compares them after the wait.
 */
#include "themes/stage/board_clear_reward_flow.hpp"

#include "engine/core/scene_tree.hpp"
#include "engine/time/awaiters.hpp"
#include "engine/time/flow.hpp"
#include "themes/catalog/board_clear_reward.hpp"
#include "themes/catalog/score_heart_tint.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace themes {

BoardClearRewardFlow::BoardClearRewardFlow(const play::PlayContext& context)
    : view_(context.view),
      looks_(context.looks),
      components_(context.components),
      host_(context.host) {}

void BoardClearRewardFlow::reward(const play::BoardCleared& clear) {
  const int look_id = view_.look_id();
  const bool reduced = view_.reduced_motion();
  // The pattern belongs to the look in which the board was cleared.
  if (!reduced) {
    components_.rewards.get().board_clear_pattern(
        board_clear_pattern(look_id, view_.board_look()),
        score_heart_tint(look_id, view_.board_look(), view_.pencil_style()));
  }
  // Read before anything waits, so they identify this clear. The combos are passed on as plain
  // ints, because the flow runs on after the reference `clear` may have gone.
  const int round = view_.result_serial();
  const int move = view_.director_moves();
  if (look_id == PaperTheme::ID && !reduced && host_.is_inside_tree()) {
    engine::start_flow(host_, finish_pencil(round, move, clear.previous_combo, clear.combo));
    return;
  }
  // Lumen waits under reduced motion too, unlike Paper. Outside the tree both fall through to
  // finish() at once, since the waits need a scene tree.
  if (look_id == LumenTheme::ID && host_.is_inside_tree()) {
    engine::start_flow(host_, finish_lumen(round, move, clear.previous_combo, clear.combo));
    return;
  }
  finish(clear.previous_combo, clear.combo, look_id);
}

bool BoardClearRewardFlow::still_current(int round_serial, int reward_move, int look_id) const {
  // The move read from director_moves() is held against last_reward_move(): a flow started at move
  // 12 ends without effect if this reads 15 by then.
  return view_.result_serial() == round_serial && view_.last_reward_move() == reward_move &&
         view_.look_id() == look_id && view_.shell_mode() == "play";
}

void BoardClearRewardFlow::finish(int previous, int earned, int cleared_look_id) {
  looks_.switch_look(looks_.draw_next_look(), true, true);
  components_.combo_feedback.get().hide_combo_popup();
  components_.rewards.get().celebrate(previous, earned, true);
  // The cleared look comes in as a parameter, since after the switch above view_.look_id() may
  // name the new one.
  components_.rewards.get().all_clear_spectacle(cleared_look_id);
}

engine::Task<> BoardClearRewardFlow::finish_pencil(int round_serial, int reward_move, int previous,
                                                   int earned) {
  engine::SceneTree* tree = host_.get_tree();
  if (tree == nullptr) co_return;
  // The eraser's transition first; the timer stands still while the game is paused.
  co_await engine::timer(*tree, PENCIL_BOARD_CLEAR_TRANSITION, false);
  if (!still_current(round_serial, reward_move, PaperTheme::ID)) co_return;
  finish(previous, earned, PaperTheme::ID);
}

engine::Task<> BoardClearRewardFlow::finish_lumen(int round_serial, int reward_move, int previous,
                                                  int earned) {
  engine::SceneTree* tree = host_.get_tree();
  if (tree == nullptr) co_return;
  // The clear sound of the same placement starts the Lumen sweep later in this frame, which
  // sets the transition; one frame lets that happen first.
  co_await engine::next_frame(*tree);
  // The length is read only now, after the frame's wait, so a value set in between counts.
  co_await engine::timer(*tree, lumen_clear_transition, false);
  if (!still_current(round_serial, reward_move, LumenTheme::ID)) co_return;
  finish(previous, earned, LumenTheme::ID);
}

}  // namespace themes
