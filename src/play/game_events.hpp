#pragma once
// The game's events that every component may follow. The game raises each one once, at a fixed
// point of its road (listed with each event), and the component list hands it to every component
// in the order of `Follower` (components.hpp). Every event does nothing unless a component
// overrides it; a component adds events of its own to its own seam, never to the game node.

#include <vector>

#include "board/board_model.hpp"
#include "board/shape.hpp"
#include "board/solution_reward.hpp"
#include "engine/core/math.hpp"

namespace play {

// A new trio stands in the tray (after its entry animation started).
struct TrioDealt {
  const std::vector<board::Shape>& shapes;  // in display order
  bool refill = false;                      // the round already has a placement
  bool from_cache = false;                  // served by an offer prepared in advance
  // The dealer's proof of this trio, when it has one; the solution reward arms from it.
  const board::SolutionPlan* solution = nullptr;
};

// The owning pointer let go of the held piece; `valid` when the target takes it.
struct PieceDropped {
  int slot = -1;
  board::Shape shape;
  board::Cell target;
  bool valid = false;
};

// The landed piece's cells are on the board, full lines not yet cleared.
struct CellsCommitted {
  int slot = -1;
  const board::Shape& shape;
  board::Cell target;
  const std::vector<int>& placed;    // board indices, in the shape's order
  board::BoardMask before = 0;       // the board before the piece
  board::BoardMask placed_mask = 0;  // with the piece, before the clear
  engine::Color tint;                // the piece colour
};

// Full rows and columns were emptied; the model is final, the animations have not started.
struct LinesCleared {
  const board::ClearResult& result;
  int next_combo = 0;  // the combo level this clear reaches in the score step
};

// A placement has been counted: score, combo, counters and best score are final, the heads-up
// display not refreshed yet. Rewards, achievements and the solution reward follow here.
struct PlacementScored {
  const std::vector<int>& placed;
  const board::ClearResult& result;
  int gain = 0;
  int previous_combo = 0;
  int combo = 0;
  bool board_empty = false;  // the clear emptied the board (its bonus applies from any move)
  bool rewarded = false;     // it also earned the board-clear reward (this event's move)
  int placement = 0;         // this placement's number within the round
  board::BoardMask board_after = 0;
};

// A placement earned the board-clear reward (from the fifth placement on).
struct BoardCleared {
  int previous_combo = 0;
  int combo = 0;
  int placement = 0;
  int look_id = -1;  // the look in which the board was cleared
};

// The round has ended: the run is recorded (outside a practice round).
struct RoundEnded {
  int score = 0;
  int max_combo = 0;
  int total_cleared_lines = 0;
  int moves = 0;
  int qualified_board_clears = 0;
  bool practice = false;
};

struct LookChanged {
  int previous_look_id = -1;
  int look_id = -1;
};

class GameEvents {
 public:
  virtual ~GameEvents() = default;

  // The round reset of a round start: forget everything drawn for the previous round.
  virtual void round_reset() {}
  // The first trio stands and the shell mode is "play".
  virtual void round_started() {}
  virtual void trio_dealt(const TrioDealt&) {}
  // A tray piece was lifted (after the pickup sound).
  virtual void piece_picked_up(int /*slot*/) {}
  // A held piece went back to its slot without a drop: focus loss, pause, back, a relayout.
  virtual void piece_put_back(int /*slot*/) {}
  // At the release, before the landing or the return.
  virtual void piece_dropped(const PieceDropped&) {}
  virtual void cells_committed(const CellsCommitted&) {}
  // Only for a move that clears.
  virtual void lines_cleared(const LinesCleared&) {}
  virtual void placement_scored(const PlacementScored&) {}
  virtual void board_cleared(const BoardCleared&) {}
  // The game-over fill begins (the result screen follows at the latest 2200 ms after game over).
  virtual void gameover_fill_started() {}
  virtual void game_over(const RoundEnded&) {}
  // After a look switch has gone through, before its colour blend has run.
  virtual void look_changed(const LookChanged&) {}
  // The application went to the background or came back; the window lost its focus.
  virtual void app_paused() {}
  virtual void app_resumed() {}
  virtual void focus_lost() {}
  // The viewport changed size and the play screen has been laid out again.
  virtual void viewport_changed() {}
};

}  // namespace play
