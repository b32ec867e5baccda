#pragma once
// Plays rounds of the real game node from the app loop's frame observer: starts a round from
// the home page, keeps the look of the case, and carries each move's piece from the tray to
// the bot's chosen cell over a few frames, as a player's mouse would. When a round ends it
// plays again, so a run lasts as long as the caller wants.

#include <cstdint>
#include <functional>

#include "board/shape_data.hpp"
#include "engine/core/math.hpp"

namespace engine {
class SceneTree;
}
namespace game {
class Game;
}

namespace frame_bench {

// The game node at the top of the tree; null before it is made.
game::Game* find_game(engine::SceneTree& tree);

struct RoundDriverOptions {
  int look = -1;             // catalog id the round is played in (-1: the default look)
  int carry_frames = 12;     // frames from the press to the release of a move
  int hover_frames = 6;      // frames the piece rests over its target before the release
  int settle_frames = 0;     // frames left alone after each move (a settled board)
  bool stay_home = false;    // never start a round: show the home page in `look` and keep it
  bool keep_result = false;  // leave a result screen up instead of restarting the round
};

class RoundDriver {
 public:
  explicit RoundDriver(RoundDriverOptions options) : options_(options) {}

  // Call from the frame observer after every frame.
  void after_frame(engine::SceneTree& tree);

  int moves_played() const { return moves_; }
  int rounds_started() const { return rounds_; }
  // With `stay_home`: the home page shows in the case's look.
  bool home_shown() const { return home_shown_; }

  // While set, no new move begins (a move under way still ends).
  bool hold_moves = false;

  // Runs after every frame once a round is in play (an effect case triggers its effect here).
  std::function<void(game::Game&, std::uint64_t frame)> each_frame;

 private:
  bool begin_move(engine::SceneTree& tree, game::Game& g);
  void press(engine::SceneTree& tree, game::Game& g, engine::Vector2 logical, bool down);
  void move_to(engine::SceneTree& tree, game::Game& g, engine::Vector2 logical);

  RoundDriverOptions options_;
  board::ShapeDataCache cache_;
  int moves_ = 0;
  int rounds_ = 0;
  bool round_requested_ = false;
  bool home_shown_ = false;
  // The move in progress: frames since the press (-1: none), where it goes.
  int move_frame_ = -1;
  int slot_ = -1;
  int idle_frames_ = 0;
  engine::Vector2 press_;
  engine::Vector2 release_;
};

}  // namespace frame_bench
