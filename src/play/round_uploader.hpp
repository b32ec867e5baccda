#pragma once
// The opt-in upload of development rounds: finished rounds wait in an outbox and are sent only
// during the start-up window of a later launch. The app's foreground state reaches it as the
// pause and resume events.

#include <string>

#include "play/game_events.hpp"

namespace play {

// The round summary that goes to the outbox.
struct DevelopmentRound {
  std::string generator = "neu";
  int moves = 0;
  int score = 0;
  int max_combo = 0;
  int lines = 0;
  int qualified_board_clears = 0;
};

class RoundUploader : public GameEvents {
 public:
  // At start-up with the stored choice; switching off empties the outbox.
  virtual void set_enabled(bool enabled) = 0;
  // The first round start ends the start-up window.
  virtual void finish_startup_upload() = 0;
  // Queues a round summary while enabled; does nothing otherwise.
  virtual void enqueue(const DevelopmentRound& round) = 0;
};

// The null form: nothing is kept or sent. It stays where a developer build's playtest recorder
// takes the uploader's place, and in tests; the game installs the real uploader otherwise.
class NullRoundUploader final : public RoundUploader {
 public:
  void set_enabled(bool) override {}
  void finish_startup_upload() override {}
  void enqueue(const DevelopmentRound&) override {}
};

}  // namespace play
