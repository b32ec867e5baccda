#pragma once
// The developer tools: the developer menu with its selectors and test actions, the quick bar
// during play and the theme picker. Off in a release build (every gate false).

#include "engine/core/math.hpp"
#include "play/game_events.hpp"

namespace play {

class DeveloperTools : public GameEvents {
 public:
  // The menu or the theme picker is visible: play input waits, a drag does not start.
  virtual bool is_open() const = 0;
  virtual void open() = 0;
  virtual void close() = 0;
  // Every frame: the quick bar shows or hides with the shell mode.
  virtual void sync_quick_bar() = 0;
  // A press at this logical point belongs to the quick bar, not to the tray.
  virtual bool owns_point(engine::Vector2 point) const = 0;
  // A look switch: the selectors and the status line follow the look.
  virtual void refresh_status() = 0;
};

// STAND-IN until the developer menu lands: no tools to open.
class NullDeveloperTools final : public DeveloperTools {
 public:
  bool is_open() const override { return false; }
  void open() override {}
  void close() override {}
  void sync_quick_bar() override {}
  bool owns_point(engine::Vector2) const override { return false; }
  void refresh_status() override {}
};

}  // namespace play
