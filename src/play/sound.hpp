#pragma once
// The sound of the play road: the look's voice (its bank is requested whenever the look
// changes), the pickup, placement and clear sounds, the illegal drop's return, the queued round
// sounds, the interface tick, the home start impact and the toybox score sound. Muting is the
// sound's own business (it reads the setting); every call is fire and forget.

#include "play/game_events.hpp"

namespace play {

// The placement sound of a move that clears nothing.
struct PlacementSound {
  int event_look_id = -1;  // the look at the drop
};

// The clear sound of a move that clears, played by the placement juice.
struct ClearSound {
  int lines = 0;
  bool board_empty = false;  // the board-clear sound
  int event_look_id = -1;    // the look at the drop
  bool toybox_sound = false;
};

class Sound : public GameEvents {
 public:
  // The juice scene's set-up step asks for the clear player (polyphony 1, -14 dB) and the
  // toybox score player, which the clear and score sounds play on.
  virtual void create_feedback_players() {}
  // The look's voice: its bank is requested now (a built bank is ready at once).
  virtual void follow_voice(int voice) = 0;
  virtual void pickup() = 0;
  // An illegal drop flies back: the looks with a recorded return play it.
  virtual void put_back(int event_look_id) = 0;
  virtual void placement(const PlacementSound& sound) = 0;
  virtual void clear(const ClearSound& sound) = 0;
  // Queues the round's start or game-over sound until its voice is ready (1200 ms at most).
  virtual void queue_round_start() = 0;
  virtual void queue_game_over() = 0;
  virtual void drop_queued_round_sound() = 0;
  // Stops the placement, clear, toybox score and reverb players.
  virtual void stop_feedback() = 0;
  virtual void button_tick() = 0;
  // The home page's start impact, and whether the current voice can sound it now.
  virtual void home_impact() = 0;
  virtual bool voice_ready() const = 0;
  // The toybox stage's points plate reached the score.
  virtual void score_points() = 0;
  // Shutdown: drops the queue, stops every player and empties the synthesised sound cache.
  virtual void shutdown() = 0;
};

// The slot's null: silent, for components made without a game and before start-up. Test doubles
// derive from it and state only the calls they watch.
class NullSound : public Sound {
 public:
  void follow_voice(int) override {}
  void pickup() override {}
  void put_back(int) override {}
  void placement(const PlacementSound&) override {}
  void clear(const ClearSound&) override {}
  void queue_round_start() override {}
  void queue_game_over() override {}
  void drop_queued_round_sound() override {}
  void stop_feedback() override {}
  void button_tick() override {}
  void home_impact() override {}
  bool voice_ready() const override { return false; }
  void score_points() override {}
  void shutdown() override {}
};

}  // namespace play
