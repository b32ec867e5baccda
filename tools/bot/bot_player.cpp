/*
 * Plays rounds of the game headless by pushing mouse events into its scene tree and stepping the
 * frames by hand. play_round starts or restarts the game, then repeats one cycle: read the tray,
 * get a move from plan_move, play it as press, drag and release, and wait until the next move is
 * possible. The tree is stepped only in frame(), so each wait runs frames until its condition
 * holds or a limit passes. With the director option a DirectorDealer supplies the trios and is
 * told of every move.
 */
#include "bot/bot_player.hpp"

#include <chrono>
#include <optional>
#include <thread>

#include "board/starter_bag.hpp"
#include "engine/core/input_event.hpp"
#include "game/piece_control.hpp"

namespace bot {

namespace {

// A pause between frames while a worker is awaited, so the wait does not spin a core.
constexpr auto WAIT_PAUSE = std::chrono::microseconds(100);
constexpr int RESULT_FRAMES = 480;  // the game-over fill and the result deadline fit well within

}  // namespace

BotPlayer::BotPlayer(BotOptions options) : options_(std::move(options)) {
  // Each bot is one launch of the app: its first round starts on the empty board.
  game::Game::starter_bag() = board::StarterBag{};
  tree_ = std::make_unique<engine::SceneTree>();
  tree_->set_headless(true);
  tree_->set_viewport_size({720, 1280});
  engine::LaunchSettings launch;
  launch.headless = true;
  launch.user_data_dir = options_.user_data_dir;
  launch.seeds.deal = options_.seeds.deal;
  launch.seeds.visual = options_.seeds.visual;
  launch.seeds.theme = options_.seeds.theme;
  auto game = std::make_unique<game::Game>(launch);
  if (options_.director) {
    // Hooked in before the game enters the tree, so the source is in place from the first frame.
    director_ = std::make_unique<DirectorDealer>(*game, options_.seeds.deal);
    game->set_trio_source([this](board::BoardMask board) { return director_->deal(board); });
  }
  game_ = tree_->get_root()->add_child(std::move(game));
  frame();
}

BotPlayer::~BotPlayer() {
  // The game node's shutdown joins every deal job before the tree goes.
  if (game_ != nullptr) tree_->get_root()->remove_child(game_);
}

// The single place where time passes, so after_frame also sees the frames spent waiting.
void BotPlayer::frame() {
  tree_->process_frame(FRAME_SECONDS);
  ++frames_run_;
  if (after_frame) after_frame();
}

// Tests the condition before the first frame, so one that already holds costs none. The limit is
// wall time, which means the number of frames a wait takes can differ from run to run.
bool BotPlayer::wait_until(const std::function<bool()>& done, double wall_seconds) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(wall_seconds));
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    frame();
    std::this_thread::sleep_for(WAIT_PAUSE);
  }
  return true;
}

// An empty tray counts as not ready, which keeps play_round waiting through a refill.
bool BotPlayer::ready_for_move() const {
  if (game_->shell_mode() != "play" || game_->is_game_over()) return false;
  if (game_->is_placement_animating() || game_->active_piece() >= 0 || game_->is_shell_busy()) {
    return false;
  }
  if (game_->diagnostic_game_state().generating_pieces) return false;
  for (int slot = 0; slot < 3; ++slot) {
    if (game_->tray_piece(slot) != nullptr) return true;
  }
  return false;
}

// Takes game coordinates and converts them for the viewport. Callers run a frame after each event
// to let the game act on it.
void BotPlayer::mouse_button(engine::Vector2 logical, bool pressed) {
  auto event = std::make_unique<engine::InputEventMouseButton>();
  event->position = game_->_to_viewport(logical);
  event->button_index = engine::MouseButton::Left;
  event->pressed = pressed;
  tree_->push_input(std::move(event));
}

void BotPlayer::mouse_move(engine::Vector2 logical) {
  auto event = std::make_unique<engine::InputEventMouseMotion>();
  event->position = game_->_to_viewport(logical);
  tree_->push_input(std::move(event));
}

// The pointer position that puts the piece picked at `press` with its top-left cell on
// `target`: the mouse moves the held piece one to one, lifted above the pointer.
engine::Vector2 BotPlayer::release_point(int slot, engine::Vector2 press,
                                         board::Origin target) const {
  const game::PieceControl* piece = game_->tray_piece(slot);
  const engine::Vector2 start_centre = press - engine::Vector2{0, game_->_drag_lift_for(*piece)};
  const engine::Vector2 wanted =
      game_->board_container()->get_position() +
      engine::Vector2{float(target.x), float(target.y)} * game::Game::STEP +
      piece->get_pivot_offset();
  // The pointer has to travel by the same vector as the piece's centre: from (100, 500) to a
  // wanted (160, 300) the release point is press + (60, -200).
  return press + (wanted - start_centre);
}

bool BotPlayer::play_move(const PlannedMove& move) {
  const game::PieceControl* piece = game_->tray_piece(move.slot);
  const engine::Vector2 press =
      game_->_tray_position(move.slot, *piece) + piece->get_pivot_offset();
  const engine::Vector2 release = release_point(move.slot, press, move.origin);
  // Baseline for the check at the end: the release has to count as exactly one move.
  const int moves_before = game_->director_moves();
  mouse_button(press, true);
  frame();
  if (game_->active_piece() != move.slot) return false;
  // Capped at the think time, or the button would be released before the pointer arrives. With 30
  // think frames and 15 travel frames it reaches the target at frame 15 and rests there for the
  // other 15.
  const int travel = std::max(1, std::min(options_.travel_frames, options_.think_frames));
  int pieces_left = 0;
  for (int slot = 0; slot < 3; ++slot) pieces_left += game_->tray_piece(slot) != nullptr ? 1 : 0;
  const bool paced = options_.pace_last_piece && pieces_left == 1;
  auto next_frame_at = std::chrono::steady_clock::now();
  for (int i = 1; i <= options_.think_frames; ++i) {
    const float t = std::min(1.0f, float(i) / float(travel));
    mouse_move(press + (release - press) * t);
    frame();
    if (paced) {
      // Moving a running due time forward, rather than sleeping a fixed span, keeps the cost of
      // the frame itself from slowing the pace.
      next_frame_at += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(FRAME_SECONDS));
      std::this_thread::sleep_until(next_frame_at);
    }
  }
  mouse_button(release, false);
  frame();  // the release is routed at the start of this frame
  const bool settled = wait_until([this] { return !game_->is_placement_animating(); }, 10.0);
  // A drop that the game does not take leaves the counter unchanged, and the false result ends the
  // round.
  return settled && game_->director_moves() == moves_before + 1;
}

RoundRecord BotPlayer::play_round() {
  RoundRecord round;
  if (director_) director_->begin_round();
  if (!started_) {
    started_ = true;
    game_->_request_start();
  } else {
    game_->_restart_game();
  }
  const auto round_ready = [this] { return game_->is_game_over() || ready_for_move(); };
  if (!wait_until([this] { return game_->shell_mode() == "play"; }) || !wait_until(round_ready)) {
    return round;
  }
  while (!game_->is_game_over()) {
    std::vector<std::optional<board::Shape>> tray;
    for (int slot = 0; slot < 3; ++slot) {
      const game::PieceControl* piece = game_->tray_piece(slot);
      tray.push_back(piece != nullptr ? std::optional(piece->shape()) : std::nullopt);
    }
    const std::optional<PlannedMove> move = plan_move(game_->board_mask(), tray, cache_);
    // With no move planned, the game has 5 seconds to declare the round over itself; otherwise the
    // record goes back without a score.
    if (!move) {
      if (!wait_until([this] { return game_->is_game_over(); }, 5.0)) return round;
      break;
    }
    // Announced before the drop, because the game may ask the dealer for the next trio while
    // play_move is still running frames; sync() follows once the move has landed.
    if (director_) director_->expect_move(move->lines);
    if (!play_move(*move)) return round;
    if (director_) director_->sync();
    round.moves.push_back({move->slot, move->origin, move->lines, game_->score()});
    if (!wait_until(round_ready)) return round;
  }
  round.score = game_->score();
  // The result screen comes after the game-over fill; playing again needs it.
  for (int i = 0; i < RESULT_FRAMES && !game_->is_result_shown(); ++i) frame();
  round.finished = game_->is_result_shown();
  // The outcome is not checked: this only gives the shell time to settle before another round is
  // requested.
  wait_until([this] { return !game_->is_shell_busy(); }, 5.0);
  return round;
}

}  // namespace bot
