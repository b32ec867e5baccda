/*
 * Runs the developer tests against the live round through the commands and feedback components it
 * was given. The two board tests are coroutines that ask can_mutate, prepare the board, raise
 * busy_, stage a pattern, wait on a timer, then clear and present the result. The counter setters
 * work at once: an accepted value marks the round and refreshes the status, a refused one only
 * rewrites its box.
 */
#include "dev/tools/test_actions.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "board/score_rules.hpp"
#include "dev/tools/developer_rules.hpp"
#include "engine/core/node.hpp"
#include "engine/render/number_box.hpp"
#include "engine/time/awaiters.hpp"
#include "themes/retro-handheld/theme.hpp"

namespace dev::tools {
namespace {

// How long the staged pattern stands before it is cleared, so it can be seen first.
constexpr double kLineTestPause = 0.30;
constexpr double kBoardTestPause = 0.20;

}  // namespace

DeveloperTestActions::DeveloperTestActions(const play::PlayContext& context,
                                           play::DeveloperCommands& commands, engine::Node& owner,
                                           Hooks hooks)
    : view_(context.view),
      looks_(context.looks),
      components_(context.components),
      commands_(commands),
      owner_(owner),
      hooks_(std::move(hooks)) {}

engine::Task<> DeveloperTestActions::preview_line_clear() {
  // Asked before anything is touched, so a refused call leaves the board and busy_ as they were.
  if (!hooks_.can_mutate()) co_return;
  commands_.prepare_board_edit();
  busy_ = true;
  commands_.set_board(LINE_TEST_PATTERN, false);
  co_await engine::timer(*owner_.get_tree(), kLineTestPause);
  board::ClearResult result = commands_.clear_complete_lines();
  const std::vector<int> contact{LINE_TEST_CONTACT_CELL};
  // No piece was dropped, so one fixed cell of the pattern plays the contact point and lends its
  // colour, read before refresh_colors() runs.
  const engine::Color tint = view_.model().placed_colors[std::size_t(LINE_TEST_CONTACT_CELL)];
  components_.drop_feedback.get().contact(contact, result, tint);
  components_.drop_feedback.get().animate_line_clear(result);
  commands_.refresh_colors();
  commands_.set_feedback_last_lines(result.lines);
  // The Retro look letters its own clear.
  const int look = view_.look_id();
  // The text appears in the other looks, and in Retro only while reduced motion is on.
  if (look != themes::RetroTheme::ID || view_.reduced_motion()) {
    components_.combo_feedback.get().present_feedback("1 Linie!", 1, 2);
  }
  components_.sound.get().clear({result.lines, false, look, view_.board_look().toybox});
  busy_ = false;
  hooks_.refresh_status();
}

engine::Task<> DeveloperTestActions::fill_and_clear() {
  if (!hooks_.can_mutate()) co_return;
  commands_.prepare_board_edit();
  busy_ = true;
  hooks_.hide_menu();
  commands_.set_board(board::FULL_BOARD, true);
  co_await engine::timer(*owner_.get_tree(), kBoardTestPause);
  // The clear's sounds and effects belong to the look it started in, even when its reward
  // switches the look.
  const int look = view_.look_id();
  const bool toybox_sound = view_.board_look().toybox;
  board::ClearResult result = commands_.clear_complete_lines();
  play::StageLayers& stage = components_.stage.get();
  // The flag covers just the animation and the scoring of this clear; left on, it would also reach
  // the clears of ordinary play.
  stage.set_force_board_clear_reward(true);
  components_.drop_feedback.get().animate_line_clear(result);
  commands_.score_clear(result);
  stage.set_force_board_clear_reward(false);
  commands_.refresh_colors();
  // Empty because no piece was placed; the effect works from the cleared indices alone.
  const std::vector<int> placed;
  components_.drop_feedback.get().placement_juice(
      {placed, result.indices, result.lines, view_.board_look().accent, look, toybox_sound});
  busy_ = false;
  hooks_.refresh_status();
}

engine::Task<> DeveloperTestActions::new_round() {
  // Nothing else is asked: a test round may start from the home page or the result screen.
  if (view_.is_shell_busy() || view_.held_piece().slot >= 0 || view_.is_placement_animating() ||
      view_.is_generating_pieces()) {
    co_return;
  }
  co_await commands_.start_test_round();
  // Only a round that reached play is a developer session; a failed start ends at home.
  if (view_.shell_mode() == "play") looks_.mark_developer_round();
  hooks_.refresh_status();
}

// Goes through set_combo() for its check and marking. The box is rewritten afterwards because an
// accepted set_combo() does not touch it.
void DeveloperTestActions::bump_combo() {
  set_combo(double(bumped_combo(view_.combo_level())));
  show_combo_in_box();
}

void DeveloperTestActions::set_combo(double value) {
  if (!hooks_.can_mutate()) {
    show_combo_in_box();
    return;
  }
  looks_.mark_developer_round();
  components_.combo_feedback.get().cancel_staged_combo();
  // A negative whole value becomes 0, which then takes the break_streak() path instead of setting
  // a level below zero.
  const int level = std::max(0, whole_value(value));
  if (level == 0) components_.rewards.get().break_streak();
  // A set combo goes on with the next clear; a combo of 0 starts again from 1.
  commands_.set_combo(level, level > 0 ? 0 : board::COMBO_WINDOW);
  hooks_.refresh_status();
}

void DeveloperTestActions::set_moves(double value) {
  if (!hooks_.can_mutate()) {
    show_moves_in_box();
    return;
  }
  looks_.mark_developer_round();
  commands_.set_moves(std::max(0, whole_value(value)));
  hooks_.refresh_status();
}

// The boxes are not owned, and either may be null. Both are filled at once so they start from the
// round's values.
void DeveloperTestActions::attach_boxes(engine::NumberBox* combo_box, engine::NumberBox* moves_box) {
  combo_box_ = combo_box;
  moves_box_ = moves_box;
  show_combo_in_box();
  show_moves_in_box();
}

// Does nothing until a box is attached. Setting without a signal keeps this update from counting
// as an edit.
void DeveloperTestActions::show_combo_in_box() {
  if (combo_box_ != nullptr)
    combo_box_->set_value_no_signal(shown_in_box(view_.combo_level(), COMBO_BOX_MAX));
}

void DeveloperTestActions::show_moves_in_box() {
  if (moves_box_ != nullptr)
    moves_box_->set_value_no_signal(shown_in_box(view_.director_moves(), MOVES_BOX_MAX));
}

}  // namespace dev::tools
