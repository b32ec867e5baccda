#pragma once
// The developer tools: the developer menu with its selectors and test actions, the quick bar
// during play and the theme picker. Off in a release build (every gate false).

#include <functional>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/time/task.hpp"
#include "play/game_events.hpp"

namespace engine {
class Button;
}

namespace play {

class DeveloperCommands;

class DeveloperTools : public GameEvents {
 public:
  // The menu or the theme picker is visible: play input waits, a drag does not start.
  virtual bool is_open() const = 0;
  // Opens the menu where it may open now (the tap zone).
  virtual void open() = 0;
  // Hides the menu and an open picker (the in-game settings open).
  virtual void close() = 0;
  // F1, the back request and Escape: an open picker closes first, else an open menu; with
  // neither open the menu opens.
  virtual void toggle() { is_open() ? close() : open(); }
  // A test action holds the board (a staged clear waits): play input waits, no drag starts.
  virtual bool action_running() const { return false; }
  // Every frame: the quick bar shows or hides with the shell mode.
  virtual void sync_quick_bar() = 0;
  // A press at this logical point belongs to the quick bar, not to the tray.
  virtual bool owns_point(engine::Vector2 point) const = 0;
  // A look switch: the selectors and the status line follow the look.
  virtual void refresh_status() = 0;

  // A look's own test on the menu: a developer button at `rect` in panel units whose press runs
  // `action` with the game's developer commands, as the menu's own tests run. Null without the
  // tools.
  using PanelAction = std::function<engine::Task<>(DeveloperCommands&)>;
  virtual engine::Button* add_panel_button(std::string_view /*title*/, engine::Rect2 /*rect*/,
                                           PanelAction /*action*/) {
    return nullptr;
  }
};

// No tools to open: a build without the developer tools, or a test that leaves them out.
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
