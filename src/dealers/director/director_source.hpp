#pragma once
// What the director needs of a round: the board, the dealing generator, the move counters, the
// combo, the starter board whose planned trio is still owed, the missed-refill flag, a clock
// for its search time limits and a cooperative checkpoint. The game and the test source both
// implement it; the director reads nothing else.

#include <string_view>

#include "board/board_mask.hpp"
#include "deal_model/director_counters.hpp"
#include "engine/os/rng.hpp"

namespace director {

using board::BoardMask;

class DirectorSource {
 public:
  virtual ~DirectorSource() = default;

  virtual BoardMask board_mask() const = 0;
  // Every draw of the director comes from here.
  virtual engine::Rng& generator_rng() = 0;
  virtual dealing::DirectorCounters& director_counters() = 0;
  virtual int combo_level() const = 0;
  virtual int moves_without_clear() const = 0;
  // 1 while the pipeline deals (every per-move note of the director returns at once), 0 while
  // the director deals.
  virtual int generation_mode() const = 0;
  // Position in the starter table of the round's start board while its planned trio is still
  // owed, else -1; the director clears it once it dealt that trio.
  virtual int pending_starter() const = 0;
  virtual void clear_pending_starter() = 0;
  // A refill that missed the offer cache is being dealt: every budget is shorter.
  virtual bool offer_fast() const = 0;
  // Monotonic milliseconds; the searches' time limits read it.
  virtual double now_ms() = 0;
  // May give a frame back once the current slice of work is used up.
  virtual void generator_checkpoint() {}
  virtual void debug_log(std::string_view message) { (void)message; }
  virtual void engine_error(std::string_view message) { (void)message; }
};

}  // namespace director
