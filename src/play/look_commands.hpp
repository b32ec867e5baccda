#pragma once
// What the looks' own flows, the front end's developer hooks and the developer tools may ask of
// the game's look: a switch, through the one path every look change takes.

namespace play {

class LookCommands {
 public:
  virtual ~LookCommands() = default;

  // `look_id` -1 is the default look; `neon_variant` 0 or more forces a look's edition, -1 keeps
  // the session's or draws one. A counted change is saved to the look history.
  virtual void switch_look(int look_id, bool animate = true, bool count_change = true,
                           int neon_variant = -1) = 0;
  // The look the automatic draw picks next, from the theme generator (a board-clear reward).
  virtual int draw_next_look() = 0;
  // A developer tool changed the look (or the board, the combo, the moves): the round keeps
  // its score out of the records and its summary out of the development data. The next round
  // start clears the mark.
  virtual void mark_developer_round() {}
};

}  // namespace play
