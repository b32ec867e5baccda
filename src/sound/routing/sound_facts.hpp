#pragma once
// What the sound routing reads of play: the clock, the mute setting, the look, the combo and
// the round's flags. The game answers it from its view of play; tests answer by hand.

#include <cstdint>

namespace sound {

class SoundFacts {
 public:
  virtual ~SoundFacts() = default;
  // Milliseconds of the game's own clock (it runs while the game is paused).
  virtual std::int64_t now_ms() const = 0;
  virtual bool muted() const = 0;
  virtual int look_id() const = 0;
  // The current look record carries the toybox flag (the default look's toybox edition).
  virtual bool toybox_look() const = 0;
  virtual int combo_level() const = 0;
  virtual bool round_in_play() const = 0;  // shell mode "play"
  virtual bool round_over() const = 0;
  virtual int placements() const = 0;  // placements so far in the round
  virtual bool piece_held() const = 0;
  // The stroke of the pencil look's last eraser clear: 1 the straight one, 2 the arc.
  virtual int pencil_clear_style() const = 0;
  // The clear sound of a Lumen line clear is about to start: `notes` of `beat` seconds each,
  // `board_clear` when the clear emptied the board. The Lumen light sweep takes its timing from
  // them.
  virtual void lumen_clear_starts(bool /*board_clear*/, int /*notes*/, double /*beat*/) const {}
};

}  // namespace sound
