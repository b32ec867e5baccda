#pragma once
// A bot that plays the real game node headless: it owns a scene tree with one game node, runs
// frames of a fixed 1/60 s and plays with the mouse events the app would deliver. Each move
// picks a piece, carries it to its target and hovers there for the think time, then drops it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "board/shape_data.hpp"
#include "bot/director_dealer.hpp"
#include "bot/move_planner.hpp"
#include "engine/core/scene_tree.hpp"
#include "game/game.hpp"

namespace bot {

inline constexpr double FRAME_SECONDS = 1.0 / 60.0;
inline constexpr int THINK_FRAMES = 24;  // 400 ms of game time between pickup and drop

struct BotSeeds {
  std::uint64_t deal = 11;
  std::uint64_t visual = 12;
  std::uint64_t theme = 13;
};

struct BotOptions {
  BotSeeds seeds;
  std::filesystem::path user_data_dir;  // the game's records and diagnostics go here
  int think_frames = THINK_FRAMES;
  // Frames of the think time spent carrying the piece from the tray; the rest hover.
  int travel_frames = THINK_FRAMES / 2;
  // Headless frames take no wall time, while the speculative deal of the last piece runs on a
  // worker in wall time: pacing that piece's think frames to 1/60 s each lets the worker race
  // the think time as in real play. Earlier pieces start no deal, so they are not paced.
  bool pace_last_piece = false;
  // Deal every trio with the director instead of the dealing pipeline.
  bool director = false;
};

struct MoveRecord {
  int slot = -1;
  board::Origin origin{};
  int lines = 0;
  int score_after = 0;
  friend bool operator==(const MoveRecord&, const MoveRecord&) = default;
};

struct RoundRecord {
  std::vector<MoveRecord> moves;
  int score = 0;
  bool finished = false;  // false: the round stalled (a trio never came, a drop was refused)
  friend bool operator==(const RoundRecord&, const RoundRecord&) = default;
};

class BotPlayer {
 public:
  explicit BotPlayer(BotOptions options);
  ~BotPlayer();
  BotPlayer(const BotPlayer&) = delete;
  BotPlayer& operator=(const BotPlayer&) = delete;

  // Plays one round from its start to the result screen. The first call starts the first
  // round from the home screen, later calls play again from the result.
  RoundRecord play_round();

  // Runs after every frame (the soak runner reads the pipeline there).
  std::function<void()> after_frame;

  game::Game& game() { return *game_; }
  // The director dealer when the bot deals with the director, else null.
  const DirectorDealer* director_dealer() const { return director_.get(); }
  std::uint64_t frames_run() const { return frames_run_; }

 private:
  void frame();
  // Frames until `done` holds; bounded by wall time, since trios come from worker threads.
  bool wait_until(const std::function<bool()>& done, double wall_seconds = 30.0);
  bool ready_for_move() const;
  bool play_move(const PlannedMove& move);
  void mouse_button(engine::Vector2 logical, bool pressed);
  void mouse_move(engine::Vector2 logical);
  engine::Vector2 release_point(int slot, engine::Vector2 press, board::Origin target) const;

  BotOptions options_;
  std::unique_ptr<engine::SceneTree> tree_;
  game::Game* game_ = nullptr;
  std::unique_ptr<DirectorDealer> director_;
  board::ShapeDataCache cache_;
  bool started_ = false;
  std::uint64_t frames_run_ = 0;
};

}  // namespace bot
