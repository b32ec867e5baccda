#pragma once
// The director's per-round and per-move notes that play calls. The director is the older trio
// generator that no path of the game selects: every deal runs in the pipeline's mode, in which
// each note returns at once, and only the move counters (DirectorCounters) change.

#include "board/board_mask.hpp"

namespace dealing {

class DirectorNotes {
 public:
  virtual ~DirectorNotes() = default;

  // Round reset: the rhythm, clean-up, unlock and opening-route state back to its start values.
  virtual void rhythm_reset() = 0;
  // Round start, after the board is seeded: arms or clears the opening script.
  virtual void begin_opening_script() = 0;
  // Every placement, once `moves` has been raised for it.
  virtual void reward_cleanup_note(int lines) = 0;
  // Every placement, after its score step, with the combo level before it.
  virtual void rhythm_after_move(int previous_combo) = 0;
  // Every legal drop, with the boards before and after it and its placement number.
  virtual void note_space_transition(board::BoardMask before, board::BoardMask after, int move) = 0;
  // The pipeline deals the trio: the start board's planned trio is owed no more.
  virtual void drop_starter_plan() = 0;
};

// The slot's null implementation: in the pipeline's mode every note returns at once. The game
// installs the director itself (game::GameDirector) at start-up.
class PipelineModeDirectorNotes final : public DirectorNotes {
 public:
  void rhythm_reset() override {}
  void begin_opening_script() override {}
  void reward_cleanup_note(int) override {}
  void rhythm_after_move(int) override {}
  void note_space_transition(board::BoardMask, board::BoardMask, int) override {}
  void drop_starter_plan() override {}
};

}  // namespace dealing
