#pragma once
// The current look's line-clear effect (its lettering and impact for one clear), one instance
// per look. The combo popup's router launches it; a look switch and the popup's hide stop it.

#include "board/board_model.hpp"
#include "play/game_events.hpp"

namespace play {

class LineClearEffects : public GameEvents {
 public:
  // Launches the look's effect for `result` at the combo level after the move; returns the
  // seconds until the bonus points may fly, or -1 when no effect plays (the popup shows a word).
  virtual double play(const board::ClearResult& result, int combo_level) = 0;
  virtual bool is_playing() const = 0;
  virtual double remaining_time() const = 0;
  virtual void stop() = 0;
};

// No look has an effect: the seam's default until the game makes its line-clear dispatcher
// (and what a test that needs none keeps).
class NullLineClearEffects final : public LineClearEffects {
 public:
  double play(const board::ClearResult&, int) override { return -1.0; }
  bool is_playing() const override { return false; }
  double remaining_time() const override { return 0.0; }
  void stop() override {}
};

}  // namespace play
