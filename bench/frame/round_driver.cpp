/*
 * Plays rounds on its own, one step after each frame. after_frame reads the game's state and
 * starts a round, restarts it, or carries a move on; begin_move plans a move and presses the
 * mouse, and later frames move the pointer and let go. Moves reach the game as input events pushed
 * into the scene tree. The move's points and frame count stay in the driver between calls, so the
 * carry keeps its pace only with one call a frame.
 */
#include "round_driver.hpp"

#include <memory>
#include <optional>
#include <vector>

#include "bot/move_planner.hpp"
#include "engine/core/input_event.hpp"
#include "engine/core/scene_tree.hpp"
#include "game/game.hpp"
#include "game/piece_control.hpp"

namespace frame_bench {

game::Game* find_game(engine::SceneTree& tree) {
  for (engine::Node* child : tree.get_root()->get_children()) {
    if (auto* g = dynamic_cast<game::Game*>(child)) return g;
  }
  return nullptr;
}

namespace {

bool ready_for_move(const game::Game& g) {
  // A move is planned from the board and the tray, so it waits until no piece is held and no
  // placement is still animating.
  if (g.shell_mode() != "play" || g.is_game_over() || g.is_shell_busy()) return false;
  if (g.is_placement_animating() || g.active_piece() >= 0) return false;
  for (int slot = 0; slot < 3; ++slot) {
    if (g.tray_piece(slot) != nullptr) return true;
  }
  return false;
}

}  // namespace

void RoundDriver::press(engine::SceneTree& tree, game::Game& g, engine::Vector2 logical,
                        bool down) {
  auto event = std::make_unique<engine::InputEventMouseButton>();
  // The driver reckons in the game's logical coordinates, while events carry viewport positions.
  event->position = g._to_viewport(logical);
  event->button_index = engine::MouseButton::Left;
  event->pressed = down;
  tree.push_input(std::move(event));
}

void RoundDriver::move_to(engine::SceneTree& tree, game::Game& g, engine::Vector2 logical) {
  auto event = std::make_unique<engine::InputEventMouseMotion>();
  event->position = g._to_viewport(logical);
  tree.push_input(std::move(event));
}

bool RoundDriver::begin_move(engine::SceneTree& tree, game::Game& g) {
  std::vector<std::optional<board::Shape>> tray;
  for (int slot = 0; slot < 3; ++slot) {
    const game::PieceControl* piece = g.tray_piece(slot);
    // An empty slot keeps its place as nullopt, so that the index in the vector is the slot
    // number.
    tray.push_back(piece != nullptr ? std::optional(piece->shape()) : std::nullopt);
  }
  const std::optional<bot::PlannedMove> move = bot::plan_move(g.board_mask(), tray, cache_);
  // move_frame_ stays negative here, so after_frame plans again on the next ready frame.
  if (!move) return false;
  const game::PieceControl* piece = g.tray_piece(move->slot);
  slot_ = move->slot;
  press_ = g._tray_position(move->slot, *piece) + piece->get_pivot_offset();
  // The mouse carries the held piece one to one, lifted above the pointer.
  const engine::Vector2 start_centre = press_ - engine::Vector2{0, g._drag_lift_for(*piece)};
  const engine::Vector2 wanted =
      g.board_container()->get_position() +
      engine::Vector2{float(move->origin.x), float(move->origin.y)} * game::Game::STEP +
      piece->get_pivot_offset();
  // The pointer travels as far as the piece's centre must. With a lift of 100, a press at (300,
  // 900) holds the centre at (300, 800); to bring it to (200, 400) the release is at (200, 500).
  release_ = press_ + (wanted - start_centre);
  press(tree, g, press_, true);
  move_frame_ = 0;
  return true;
}

void RoundDriver::after_frame(engine::SceneTree& tree) {
  game::Game* found = find_game(tree);
  if (found == nullptr) return;
  game::Game& g = *found;

  if (options_.stay_home) {
    if (g.shell_mode() != "home" || g.is_shell_busy()) return;
    // The page is built in the look it finds: switch without animation, then build it again.
    if (!home_shown_) {
      g._set_board_look(options_.look, false, false);
      g._show_home();
      home_shown_ = true;
    }
    if (each_frame) each_frame(g, tree.get_frame_count());
    return;
  }
  // The shell may still say "home" for some frames after the request; the flag keeps it from being
  // sent twice.
  if (g.shell_mode() == "home" && !round_requested_) {
    // The round starts in the case's look as a player's round starts in the one it draws: it
    // comes before the loading page, which prepares it, and not with the first frame of play.
    game::Game::theme_session().session_look = options_.look;
    round_requested_ = true;
    ++rounds_;
    g._request_start();
    return;
  }
  if (g.is_result_shown() && options_.keep_result) {
    if (each_frame) each_frame(g, tree.get_frame_count());
    return;
  }
  if (g.is_result_shown() && !g.is_shell_busy()) {
    ++rounds_;
    // Drops a carry that the end of the round cut short, so the new round starts with a fresh
    // plan.
    move_frame_ = -1;
    g._restart_game();
    return;
  }
  if (g.shell_mode() != "play") return;
  // Round starts and board clears draw new looks; the case keeps its own.
  if (g.look_switcher().board_look_index != options_.look) {
    g._set_board_look(options_.look, false, false);
  }
  if (each_frame) each_frame(g, tree.get_frame_count());

  if (move_frame_ >= 0) {
    ++move_frame_;
    const int carry = options_.carry_frames;
    // With carry 10 and hover 5, frames 1 to 10 move the pointer, the tenth exactly onto release_,
    // and frame 15 lets go. hover_frames must be at least 1: the release is tested only once the
    // count is past the carry.
    if (move_frame_ <= carry) {
      const float t = float(move_frame_) / float(carry);
      move_to(tree, g, press_ + (release_ - press_) * t);
    } else if (move_frame_ == carry + options_.hover_frames) {
      press(tree, g, release_, false);
      move_frame_ = -1;
      idle_frames_ = 0;
      ++moves_;
    }
    return;
  }
  if (hold_moves || !ready_for_move(g)) return;
  // Only ready frames count: with settle_frames 3, three pass and the fourth begins the move.
  if (idle_frames_++ < options_.settle_frames) return;
  begin_move(tree, g);
}

}  // namespace frame_bench
