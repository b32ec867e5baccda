#pragma once
// The round lifecycle: from a start request through play to the result screen. Changed by the
// round start, the round end and the result presentation (game_round.cpp).

#include <cstdint>
#include <vector>

namespace engine {
class Control;
}

namespace game {

struct RoundState {
  bool restarting = false;  // a start or restart request is under way; a second one is ignored
  bool game_over = false;
  bool run_initialized = false;  // a round has reached play since start-up
  bool dev_session = false;      // a developer practice round: no best score, no run
  bool dev_keep_round_theme = false;  // a developer test round starts in the look in force
  // Raised at every round start; deals, offers and waiting fills of an older epoch are dropped.
  int offer_epoch = 0;
  // Raised at every round start, game-over presentation and return home; a presentation step
  // that finds it changed stops.
  int result_serial = 0;
  bool result_pending = false;
  std::int64_t result_deadline_ms = 0;
  int round_best_before = 0;  // the best score when the round started
  // The result screen and the game-over fill while they exist.
  engine::Control* end_overlay = nullptr;
  std::vector<engine::Control*> gameover_fill;
};

}  // namespace game
