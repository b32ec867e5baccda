#pragma once
// Drives a headless game node in a scene tree of its own: frames of fixed length, and drags made
// of the same input events the app would deliver (window pixels, one owning pointer).

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../support/temp_folder.hpp"  // relative: the harness's users add only tests/game
#include "board/shape.hpp"
#include "board/starter_bag.hpp"
#include "engine/app/launch_settings.hpp"
#include "engine/core/input_event.hpp"
#include "engine/core/scene_tree.hpp"
#include "game/game.hpp"
#include "game/piece_control.hpp"

namespace game::testing {

inline constexpr double kFrame = 1.0 / 60.0;

using plinvor::test::TempFolder;

enum class Pointer { Mouse, Touch };

class GameHarness {
 public:
  // Set before a harness is made: a launch without a stored choice keeps the consent page.
  static inline bool ask_development_data = false;

  // `prepare` runs on the node before it enters the tree (components installed there take
  // their slots before start-up).
  explicit GameHarness(const std::filesystem::path& user_data,
                       engine::Vector2i viewport = {720, 1280}, TrioSource source = {},
                       const std::function<void(Game&)>& prepare = {},
                       const std::function<void(engine::LaunchSettings&)>& launch_with = {}) {
    // Each harness is one launch of the app: its first round starts on the empty board.
    Game::starter_bag() = board::StarterBag{};
    tree_ = std::make_unique<engine::SceneTree>();
    tree_->set_headless(true);
    tree_->set_viewport_size(viewport);
    engine::LaunchSettings launch;
    launch.headless = true;
    launch.user_data_dir = user_data;
    launch.seeds.deal = 11;
    launch.seeds.visual = 12;
    launch.seeds.theme = 13;
    if (launch_with) launch_with(launch);
    auto node = std::make_unique<Game>(launch);
    if (source) node->set_trio_source(std::move(source));
    if (prepare) prepare(*node);
    game_ = tree_->get_root()->add_child(std::move(node));
    // Without a stored development-data choice the consent page stands in place of the home
    // page; a test that does not ask for it starts from the home page, nothing chosen.
    if (!ask_development_data &&
        game_->components().front_end.get().route() == "data_privacy") {
      game_->_show_home();
    }
    frames(1);
  }
  ~GameHarness() { close(); }

  // Takes the game node out of the tree: its shutdown runs now.
  void close() {
    if (game_ == nullptr) return;
    tree_->get_root()->remove_child(game_);
    game_ = nullptr;
  }

  Game& game() { return *game_; }
  engine::SceneTree& tree() { return *tree_; }

  void frames(int count) {
    for (int i = 0; i < count; ++i) tree_->process_frame(kFrame);
  }
  // Frames until `done` holds, at most `limit`; returns whether it held.
  bool frames_until(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }

  // The first trio comes from a worker thread: frames go on, with a pause between them, until
  // it has arrived; bounded by wall time, so a slow machine only takes longer.
  bool start_round() {
    game_->_request_start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (game_->shell_mode() != "play") {
      if (std::chrono::steady_clock::now() > deadline) return false;
      frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }

  // --- input in logical units, delivered in window pixels ---
  void mouse_button(engine::Vector2 logical, bool pressed,
                    engine::MouseButton button = engine::MouseButton::Left, bool emulated = false) {
    auto event = std::make_unique<engine::InputEventMouseButton>();
    event->position = game_->_to_viewport(logical);
    event->button_index = button;
    event->pressed = pressed;
    event->set_emulated_from_touch(emulated);
    tree_->push_input(std::move(event));
  }
  void mouse_move(engine::Vector2 logical) {
    auto event = std::make_unique<engine::InputEventMouseMotion>();
    event->position = game_->_to_viewport(logical);
    tree_->push_input(std::move(event));
  }
  void touch(int finger, engine::Vector2 logical, bool pressed, bool canceled = false) {
    auto event = std::make_unique<engine::InputEventScreenTouch>();
    event->index = finger;
    event->position = game_->_to_viewport(logical);
    event->pressed = pressed;
    event->canceled = canceled;
    tree_->push_input(std::move(event));
  }
  void touch_drag(int finger, engine::Vector2 logical) {
    auto event = std::make_unique<engine::InputEventScreenDrag>();
    event->index = finger;
    event->position = game_->_to_viewport(logical);
    tree_->push_input(std::move(event));
  }
  void key(engine::Key code) {
    auto event = std::make_unique<engine::InputEventKey>();
    event->keycode = code;
    event->pressed = true;
    tree_->push_input(std::move(event));
  }

  // Where a press picks the piece of `slot`: the centre of its resting rectangle.
  engine::Vector2 slot_point(int slot) {
    PieceControl* piece = game_->tray_piece(slot);
    return game_->_tray_position(slot, *piece) + piece->get_pivot_offset();
  }

  // The pointer position that puts the held piece of `slot`, picked at `press`, onto `target`.
  engine::Vector2 release_point(int slot, engine::Vector2 press, board::Cell target, Pointer kind) {
    PieceControl* piece = game_->tray_piece(slot);
    const float gain = kind == Pointer::Touch ? Game::TOUCH_DRAG_GAIN : 1.0f;
    const engine::Vector2 start_centre = press - engine::Vector2{0, game_->_drag_lift_for(*piece)};
    const engine::Vector2 wanted = game_->board_container()->get_position() +
                                   engine::Vector2{float(target.x), float(target.y)} * Game::STEP +
                                   piece->get_pivot_offset();
    return press + (wanted - start_centre) * (1.0f / gain);
  }

  // Picks up `slot`, moves it over `target` and lets go; then lets the drop finish.
  void drag_piece(int slot, board::Cell target, Pointer kind = Pointer::Mouse, int finger = 0) {
    const engine::Vector2 press = slot_point(slot);
    const engine::Vector2 release = release_point(slot, press, target, kind);
    if (kind == Pointer::Mouse) {
      mouse_button(press, true);
      frames(1);
      mouse_move(release);
      frames(1);
      mouse_button(release, false);
    } else {
      touch(finger, press, true);
      frames(1);
      touch_drag(finger, release);
      frames(1);
      touch(finger, release, false);
    }
    frames(1);  // the release is routed at the start of this frame
    frames_until([this] { return !game_->is_placement_animating(); }, 60);
    frames(1);
  }

 private:
  std::unique_ptr<engine::SceneTree> tree_;
  Game* game_ = nullptr;
};

// A row of `length` cells from the origin.
inline board::Shape row_of(int length) {
  board::Shape shape;
  for (int x = 0; x < length; ++x) shape.push_back({x, 0});
  return shape;
}

// A trio source that hands out the given trios in turn, over and over; none when given none.
inline TrioSource scripted_trios(std::vector<std::vector<board::Shape>> trios) {
  auto shared = std::make_shared<std::vector<std::vector<board::Shape>>>(std::move(trios));
  auto next = std::make_shared<std::size_t>(0);
  return [shared, next](board::BoardMask) -> std::vector<board::Shape> {
    if (shared->empty()) return {};
    return (*shared)[(*next)++ % shared->size()];
  };
}

// A move of the tray piece in `slot` to `target`.
struct Move {
  int slot = -1;
  board::Cell target{-1, -1};
};

// The first tray piece that fits, at its first legal cell in row-major order.
inline std::optional<Move> first_fit(const Game& g) {
  for (int slot = 0; slot < 3; ++slot) {
    const PieceControl* piece = g.tray_piece(slot);
    if (piece == nullptr) continue;
    for (int y = 0; y < Game::GRID_SIZE; ++y) {
      for (int x = 0; x < Game::GRID_SIZE; ++x) {
        if (g._can_place(piece->shape(), {x, y})) return Move{slot, {x, y}};
      }
    }
  }
  return std::nullopt;
}

}  // namespace game::testing
