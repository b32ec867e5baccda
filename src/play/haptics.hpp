#pragma once
// Phone vibration: the placement pulse at the release (and its follow-up for a clear of two or
// more lines) and the short pulses the effects and the home page ask for. Sends nothing where
// the platform has no vibration or the setting is off.

#include "play/game_events.hpp"

namespace play {

class Haptics : public GameEvents {
 public:
  // At a legal release, with the predicted lines and whether the predicted board is empty.
  virtual void placement(int lines, bool board_empty) = 0;
  virtual void pulse(int milliseconds) = 0;
};

// The null form, for headless runs and tests: nothing vibrates. The game installs the front
// end's haptics at start-up.
class NullHaptics final : public Haptics {
 public:
  void placement(int, bool) override {}
  void pulse(int) override {}
};

}  // namespace play
