#pragma once
// What the developer tools' test actions may ask of the game: the board-edit reset, a staged
// board, a clear of every complete line, scoring it like a move, the combo and move counters
// and a test round in the look in force. The tools run the feedback of a staged clear (contact,
// animation, word, sound, juice) through the components themselves.

#include "board/board_mask.hpp"
#include "board/board_model.hpp"
#include "engine/time/task.hpp"

namespace play {

class DeveloperCommands {
 public:
  virtual ~DeveloperCommands() = default;

  // Before a board test (and at every round start): the start intro ends, the combo ambience
  // is cleared, feedback waiting for an earlier move drops itself, score flights land at once,
  // a staged combo shows its level, the round becomes a developer round, a held piece goes
  // back to its slot, no completion highlight stays lit and every tile rests. No recolouring.
  virtual void prepare_board_edit() = 0;
  // Occupancy replaced: cell i is occupied exactly when its bit is set, with palette slot
  // i modulo the palette's size and that slot's colour, or with `piece_colors` the next colour
  // of the piece-colour bag. Empty cells keep their stored colours. Recolours the board.
  virtual void set_board(board::BoardMask mask, bool piece_colors) = 0;
  // The board's colours from the model (after a staged clear has started its animation).
  virtual void refresh_colors() = 0;
  // Every complete row and column cleared now, with the board's shake for the clear.
  virtual board::ClearResult clear_complete_lines() = 0;
  // The clear scored as a placement of no cells: combo rule, score rule, the move counter, the
  // board-clear reward when it empties the board. Recolours the board.
  virtual void score_clear(const board::ClearResult& result) = 0;
  // The combo level and the placements without a clear; the heads-up display follows.
  virtual void set_combo(int level, int moves_without_clear) = 0;
  virtual void set_moves(int moves) = 0;
  // Lines cleared by the last placement, as the feedback reads them.
  virtual void set_feedback_last_lines(int lines) = 0;
  // A round started in the look in force (no draw, no look record); returns once the start
  // has run. Refused (returning at once) while the shell is busy or a start is under way.
  virtual engine::Task<> start_test_round() = 0;
  // The developer replay of a recorded position: a round on the replay's board with its fixed
  // first trio, then score 8045 and combo 8, a developer round. No control of the tools
  // starts it. Refused (returning at once) while the shell is busy.
  virtual engine::Task<> start_developer_replay() = 0;
};

}  // namespace play
