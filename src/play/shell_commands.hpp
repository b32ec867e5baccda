#pragma once
// What the front end may ask of the game: the round's start and restart, the home page, the back
// request and the in-game settings flow. Each call is refused where the game's state forbids it
// (a busy shell, no running round), as the game node decides.

namespace play {

class ShellCommands {
 public:
  virtual ~ShellCommands() = default;

  virtual void request_start() = 0;  // the home page's play request
  // The home page's heart lands before the round is asked for: the shell is held busy for
  // that wait. False, holding nothing, while the shell is busy or a round is being started.
  virtual bool hold_for_home_start() = 0;
  // Ends that hold (the wait ended, or handed over to `request_start`).
  virtual void release_home_start() = 0;
  virtual void restart() = 0;        // play again: the result screen or the in-game settings
  virtual void go_home() = 0;
  virtual void navigate_back() = 0;  // the back request and Escape
  virtual void open_ingame_settings() = 0;
  virtual void resume_from_settings() = 0;
  virtual void restart_from_settings() = 0;
  virtual void home_from_settings() = 0;
  virtual void settings_back() = 0;
  // A held piece back to its tray slot without a drop (the focus-loss path).
  virtual void release_held_piece() = 0;
};

}  // namespace play
