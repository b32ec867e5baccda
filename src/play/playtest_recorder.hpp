#pragma once
// The developer playtest recorder (developer builds only): how the tester handles each dealt
// trio, from the game's events (round, pickup, put-back, game over, pause) and its calls at the
// fixed points of play (a trio first drawn, a drop counted, the home page), a tick every frame
// of play, with its own consent and the placement rating. It exists instead of the round
// uploader, never beside it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_model.hpp"
#include "board/shape.hpp"
#include "engine/core/signal.hpp"
#include "engine/os/json.hpp"
#include "play/game_events.hpp"

namespace play {

// A newly dealt trio, drawn for the first time while it is still the current one.
struct PlaytestTrio {
  board::BoardMask board = 0;
  const std::vector<board::Shape>& tray;  // in slot order
  int look_id = -1;
  std::string generator = "neu";
  int move = 0;   // placements of the round so far
  int combo = 0;  // the combo level
  // The last deal's report with "visible_cleanup_in" and "practice" added, and the refill
  // latency record just logged for this trio.
  engine::Json report = engine::Json::object();
  engine::Json refill = engine::Json::object();
};

// A drop as the recorder counts it: a valid one once it is scored and its effects have started,
// an invalid one before the piece flies back.
struct PlaytestDropNote {
  int slot = -1;
  board::Cell target;  // as the game resolved it; off the board for a release elsewhere
  bool valid = false;
  int move = 0;                // placements so far, this one included when valid
  board::BoardMask after = 0;  // after the placement's clears; unchanged when invalid
  int lines = 0;
};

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
  // The consent question (start-up when no answer is stored, the settings page's data button,
  // the developer menu); one at a time.
  virtual void ask_consent() = 0;
  // After either answer; the settings page's data button reads "Ein" or "Aus" anew.
  virtual engine::Signal<>& consent_answered() = 0;
  // The settings page's data button ("DevelopmentData") while a recorder exists: "Spieldaten · "
  // and "Ein" with the tester's yes, else "Aus"; empty without a recorder.
  virtual std::string data_option_text() const = 0;
  // The back request and Escape: true when they closed the consent question, which counts as
  // its cancel answer.
  virtual bool navigate_back() = 0;
  // Whether a rating is asked after every valid placement (the developer menu's switch).
  virtual bool rating_mode() const = 0;
  virtual void set_rating_mode(bool value) = 0;

  virtual void trio_shown(const PlaytestTrio& trio) = 0;
  // In rating mode a valid drop also asks for its rating.
  virtual void drop_counted(const PlaytestDropNote& drop) = 0;
  // Every showing of the home page, the first at start-up included.
  virtual void home_shown() = 0;
  // A loading stage's duration; `look_id` -1 when the stage names no look.
  virtual void loading_timing(std::string_view stage, std::int64_t elapsed_ms, int look_id) = 0;
};

// No recorder: every normal build.
class NullPlaytestRecorder final : public PlaytestRecorder {
 public:
  std::string consent() const override { return {}; }
  void tick(double, bool) override {}
  bool rating_pending() const override { return false; }
  void sync_rating_panel() override {}
  void ask_consent() override {}
  engine::Signal<>& consent_answered() override { return consent_answered_; }
  std::string data_option_text() const override { return {}; }
  bool navigate_back() override { return false; }
  bool rating_mode() const override { return false; }
  void set_rating_mode(bool) override {}
  void trio_shown(const PlaytestTrio&) override {}
  void drop_counted(const PlaytestDropNote&) override {}
  void home_shown() override {}
  void loading_timing(std::string_view, std::int64_t, int) override {}

 private:
  engine::Signal<> consent_answered_;
};

}  // namespace play
