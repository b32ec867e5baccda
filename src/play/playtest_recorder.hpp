#pragma once
// The developer playtest recorder (developer builds only): how the tester handles each dealt
// trio, from the game's events (round, trio, pickup, put-back, drop, game over, pause) and a tick
// every frame of play, with its own consent and the placement rating. It exists instead of the
// round uploader, never beside it.

#include <string>

#include "play/game_events.hpp"

namespace play {

class PlaytestRecorder : public GameEvents {
 public:
  // The tester's stored answer: "" while none is stored.
  virtual std::string consent() const = 0;
  // Every frame of play in the foreground; `idle` when nothing but the player is at work.
  virtual void tick(double delta, bool idle) = 0;
  // A placement waits for the tester's rating: no pickup, and an emptied tray is not refilled.
  virtual bool rating_pending() const = 0;
  // Every frame: the rating panel shows exactly while a rating is asked for in play.
  virtual void sync_rating_panel() = 0;
  // Start-up, once its frame is done: the consent question when no answer is stored.
  virtual void ask_consent() = 0;
};

// STAND-IN while no recorder exists (every normal build, and until the recorder lands).
class NullPlaytestRecorder final : public PlaytestRecorder {
 public:
  std::string consent() const override { return {}; }
  void tick(double, bool) override {}
  bool rating_pending() const override { return false; }
  void sync_rating_panel() override {}
  void ask_consent() override {}
};

}  // namespace play
