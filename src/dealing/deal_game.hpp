#pragma once
// What the dealing pipeline needs of the game: the live board and counters, the dealer memory,
// the dealing generator and the tray. The game implements it; the pipeline reads it on the
// main thread only.

#include <optional>

#include "board/shape.hpp"
#include "deal_model/natural_state.hpp"
#include "deal_model/worker_flags.hpp"
#include "engine/os/rng.hpp"

namespace dealing {

class DealGame {
 public:
  virtual ~DealGame() = default;

  virtual BoardMask board_mask() const = 0;
  virtual int director_moves() const = 0;
  virtual int combo_level() const = 0;
  virtual int moves_without_clear() const = 0;
  virtual NaturalState& natural_state() = 0;
  virtual engine::Rng& generator_rng() = 0;
  virtual const FlowFlags& flow_flags() const = 0;
  // Not game over and the shell shows the play screen.
  virtual bool in_play() const = 0;
  // Tray slots that still hold a live piece.
  virtual int tray_piece_count() const = 0;
  // The shape of the one piece left, when exactly one is left.
  virtual std::optional<board::Shape> last_tray_shape() const = 0;
  // The round's start board owes its planned trio no more: only the director would deal it.
  virtual void clear_starter_plan() = 0;
};

}  // namespace dealing
