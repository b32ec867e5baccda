#include "drop_scene.hpp"

#include <cstdio>

#include "engine/core/input_event.hpp"
#include "engine/core/scene_tree.hpp"
#include "game/game.hpp"
#include "game/piece_control.hpp"
#include "play/developer_commands.hpp"
#include "themes/lumen/stage/lumen_hooks.hpp"
#include "themes/lumen/stage/lumen_lighting.hpp"
#include "themes/stage/look_stage_layers.hpp"

namespace tool {

namespace {

using board::shape_from_picture;

// Carries the scene's moves from the tray to the board, one press, move and release each, and
// lets each drop's score flights land before the next.
class DropDriver final : public engine::Node {
  static constexpr int REST_FRAMES = 75;

 public:
  DropDriver(game::Game& game, DropScene scene)
      : engine::Node("DropDriver"), game_(game), scene_(std::move(scene)) {
    set_process(true);
  }

 protected:
  void _process(double) override {
    // A second copy on a user-data folder another copy holds builds no round: it only says so
    // and quits, and there is nothing to drive.
    if (game_.board_container() == nullptr) {
      if (!refused_)
        std::printf("drop scene: the game did not start (its user-data folder is taken)\n");
      refused_ = true;
      return;
    }
    watch_lumen();
    if (game_.shell_mode() == "home" && !game_.is_shell_busy() && !started_) {
      started_ = true;
      game_._request_start();
      return;
    }
    if (game_.shell_mode() != "play" && next_ < scene_.moves.size()) return;
    if (!pinned_) {
      pinned_ = true;
      game_._set_board_look(scene_.look, false, false);
      if (scene_.board) {
        auto& developer = dynamic_cast<play::DeveloperCommands&>(
            const_cast<play::PlayView&>(game_.play_view()));
        developer.set_board(*scene_.board, false);
        std::printf("drop scene: board set at frame %llu\n",
                    static_cast<unsigned long long>(get_tree()->get_frame_count()));
      }
      wait_ = 30;  // the first trio grows in
      return;
    }
    if (step_ == 0 && watching_) {
      if (game_.board_mask() == mask_before_) return;
      watching_ = false;
      wait_ = REST_FRAMES;
      if (next_ == scene_.moves.size()) {
        std::printf("drop scene: last placement committed at frame %llu\n",
                    static_cast<unsigned long long>(get_tree()->get_frame_count()));
        if (scene_.combo >= 0) {
          auto& developer =
              dynamic_cast<play::DeveloperCommands&>(const_cast<play::PlayView&>(game_.play_view()));
          developer.set_combo(scene_.combo, 0);
        }
      }
    }
    if (wait_ > 0) {
      --wait_;
      return;
    }
    if (next_ >= scene_.moves.size()) return;
    if (step_ == 0 && (game_.is_placement_animating() || game_.play_view().is_generating_pieces()))
      return;
    const DropMove& move = scene_.moves[next_];
    game::PieceControl* piece = game_.tray_piece(move.slot);
    if (piece == nullptr) return;
    const engine::Vector2 press = game_._tray_position(move.slot, *piece) + piece->get_pivot_offset();
    const engine::Vector2 centre = press - engine::Vector2{0, game_._drag_lift_for(*piece)};
    const engine::Vector2 wanted =
        game_.board_container()->get_position() +
        engine::Vector2{float(move.target.x), float(move.target.y)} * game::Game::STEP +
        piece->get_pivot_offset();
    const engine::Vector2 release = press + (wanted - centre);
    if (step_ == 0) {
      mouse(press, true, true);
      step_ = 1;
    } else if (step_ == 1) {
      mouse(release, false, false);
      step_ = 2;
    } else if (scene_.hold_last && next_ + 1 == scene_.moves.size()) {
      if (step_ == 2) {
        std::printf("drop scene: holding at frame %llu\n",
                    static_cast<unsigned long long>(get_tree()->get_frame_count()));
        step_ = 3;
      }
    } else {
      mask_before_ = game_.board_mask();
      mouse(release, true, false);
      watching_ = true;
      step_ = 0;
      ++next_;
    }
  }

 private:
  // Seeds the Lumen thunder once its stage is there, and reports each flash as it starts.
  void watch_lumen() {
    if (scene_.thunder_seed == 0) return;
    auto* layers = dynamic_cast<themes::LookStageLayers*>(&game_.components().stage.get());
    themes::lumen::LumenLighting* stage = layers != nullptr ? layers->lumen().stage() : nullptr;
    if (stage == nullptr) return;
    if (!seeded_) {
      seeded_ = true;
      stage->seed_thunder(scene_.thunder_seed);
    }
    const bool lit = stage->cloud_light()->is_enabled();
    if (lit && !flashing_) {
      std::printf("drop scene: thunder flash at frame %llu\n",
                  static_cast<unsigned long long>(get_tree()->get_frame_count()));
    }
    flashing_ = lit;
  }

  void mouse(engine::Vector2 logical, bool button, bool pressed) {
    if (button) {
      auto event = std::make_unique<engine::InputEventMouseButton>();
      event->position = game_._to_viewport(logical);
      event->button_index = engine::MouseButton::Left;
      event->pressed = pressed;
      get_tree()->push_input(std::move(event));
    } else {
      auto event = std::make_unique<engine::InputEventMouseMotion>();
      event->position = game_._to_viewport(logical);
      get_tree()->push_input(std::move(event));
    }
  }

  game::Game& game_;
  DropScene scene_;
  bool started_ = false;
  bool refused_ = false;
  bool pinned_ = false;
  bool watching_ = false;
  bool seeded_ = false;
  bool flashing_ = false;
  int wait_ = 0;
  int step_ = 0;  // 0 press, 1 move, 2 release
  std::size_t next_ = 0;
  board::BoardMask mask_before_ = 0;
};

}  // namespace

std::optional<DropScene> find_drop_scene(std::string_view name) {
  if (name == "two-lines") {
    return DropScene{0,
                     {{shape_from_picture("###/#.."), shape_from_picture("##/##"),
                       shape_from_picture("#/#/#")},
                      {shape_from_picture("####/####"), shape_from_picture("###/###"),
                       shape_from_picture("#/#")}},
                     {{0, {0, 1}}, {1, {5, 2}}, {2, {3, 3}}, {0, {0, 6}}, {1, {4, 6}}, {2, {7, 6}}}};
  }
  if (name == "board-clear") {
    return DropScene{1,
                     {{shape_from_picture("####"), shape_from_picture("##"), shape_from_picture("#")},
                      {shape_from_picture("#/#/#/#/#/#/#"), shape_from_picture("#"),
                       shape_from_picture("##")}},
                     {{0, {0, 7}}, {1, {4, 7}}, {2, {6, 7}}, {0, {7, 0}}, {1, {7, 7}}}};
  }
  if (name == "lumen-tray") {
    // A first trio waiting in the tray: lamp pieces glow, dark ones do not.
    return DropScene{9,
                     {{shape_from_picture("###/#.."), shape_from_picture("##/##"),
                       shape_from_picture("#/#/#")}},
                     {}};
  }
  if (name == "lumen-placement") {
    // One square into the middle of the board: the placement light's burst.
    return DropScene{9,
                     {{shape_from_picture("##/##"), shape_from_picture("###/#.."),
                       shape_from_picture("#/#/#")}},
                     {{0, {3, 3}}}};
  }
  if (name == "lumen-board-clear") {
    // The board-clear scene in Lumen: the sweep and the board flash before the look changes.
    DropScene scene = *find_drop_scene("board-clear");
    scene.look = 9;
    return scene;
  }
  if (name == "lumen-storm") {
    // A few blocks, lamps among them, then the storm of combo 50.
    DropScene scene{9,
                    {{shape_from_picture("##/##"), shape_from_picture("###/#.."),
                      shape_from_picture("#/#/#")},
                     {shape_from_picture("###"), shape_from_picture("#./##"),
                      shape_from_picture("##")}},
                    {{0, {3, 3}}, {1, {0, 6}}, {2, {7, 1}}, {0, {4, 0}}, {1, {1, 1}}, {2, {5, 6}}}};
    scene.combo = 50;
    scene.thunder_seed = 7;
    return scene;
  }
  if (name == "lumen-preview") {
    // Row 7 and column 7 but for their shared corner, then the single block held over it.
    DropScene scene = *find_drop_scene("board-clear");
    scene.look = 9;
    scene.hold_last = true;
    return scene;
  }
  if (name == "lumen-clusters" || name == "lumen-held") {
    // Three lamp clusters, each a white lamp beside the dim grey, among dark blocks that cast
    // their shadows and take the lamps' edge fills; the look's palette colours a cell by its
    // index: every fifth from 4 white, from 3 the dim grey, the rest dark.
    board::BoardMask board = 0;
    for (int cell : {0,  1,  3,  4,  7,  10, 11, 12, 15, 20, 21, 22, 27, 28, 29,
                     30, 35, 36, 37, 42, 43, 44, 45, 47, 50, 51, 52, 56, 57, 62}) {
      board |= board::BoardMask{1} << cell;
    }
    DropScene scene{9,
                    {{shape_from_picture("###/#.."), shape_from_picture("##/##"),
                      shape_from_picture("#/#/#")}},
                    {}};
    scene.board = board;
    // The lamp square held over the dark blocks right of the lower clusters.
    if (name == "lumen-held") {
      scene.moves.push_back({1, {5, 4}});
      scene.hold_last = true;
    }
    return scene;
  }
  if (name == "lumen-row-column") {
    // Row 7 and column 7 filled up to their shared corner, which one square completes; the
    // square block at (2, 2) keeps the board from emptying.
    return DropScene{9,
                     {{shape_from_picture("##/##"), shape_from_picture("####"),
                       shape_from_picture("###")},
                      {shape_from_picture("#/#/#/#"), shape_from_picture("#/#/#"),
                       shape_from_picture("#")}},
                     {{0, {2, 2}}, {1, {0, 7}}, {2, {4, 7}}, {0, {7, 0}}, {1, {7, 4}}, {2, {7, 7}}}};
  }
  if (name == "lumen-three-lines") {
    // Rows 5 to 7 filled up to the last column, which the bar completes: three lines at once,
    // the domino at the top left stays.
    return DropScene{9,
                     {{shape_from_picture("##"), shape_from_picture("####/####/####"),
                       shape_from_picture("###/###/###")},
                      {shape_from_picture("#/#/#"), shape_from_picture("#"),
                       shape_from_picture("#")}},
                     {{0, {0, 0}}, {1, {0, 5}}, {2, {4, 5}}, {0, {7, 5}}}};
  }
  if (name == "opal-four-lines") {
    // Rows 4 to 7 filled up to the last column, which the bar completes: four lines at once.
    return DropScene{4,
                     {{shape_from_picture("####/####/####/####"),
                       shape_from_picture("###/###/###/###"), shape_from_picture("#/#/#/#")}},
                     {{0, {0, 4}}, {1, {4, 4}}, {2, {7, 4}}}};
  }
  if (name == "game-over") {
    const board::Shape square = shape_from_picture("###/###/###");
    return DropScene{0, {{square, square, square}}, {{0, {0, 0}}, {1, {3, 0}}, {2, {0, 3}}, {0, {3, 3}}}};
  }
  return std::nullopt;
}

std::unique_ptr<engine::Node> make_drop_scene_root(const engine::LaunchSettings& launch,
                                                   const DropScene& scene) {
  auto game = std::make_unique<game::Game>(launch);
  auto trios = std::make_shared<std::vector<std::vector<board::Shape>>>(scene.trios);
  auto next = std::make_shared<std::size_t>(0);
  game->set_trio_source([trios, next](board::BoardMask) {
    return (*trios)[(*next)++ % trios->size()];
  });
  game->add_child(std::make_unique<DropDriver>(*game, scene));
  return game;
}

}  // namespace tool
