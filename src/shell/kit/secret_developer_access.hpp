#pragma once
// `SecretDeveloperAccess`: an invisible zone that opens the developer tools after one complete
// tap. A finger pressed and lifted inside it, or the left button of a real mouse pressed and
// released inside it, emits `unlocked`; there is no tap count and no time limit. A finger that
// slides more than 8 units past the zone's edge cancels its tap; mouse motion does not. Mouse
// clicks the platform makes up from touches are ignored, so one tap counts once. Losing the
// window's focus or the app being paused forgets the press. It takes the pointer events that
// hit it, never the keyboard focus, and works while the game is paused.

#include "engine/core/signal.hpp"
#include "engine/render/control.hpp"

namespace shell {

class SecretDeveloperAccess : public engine::Control {
 public:
  static constexpr int NO_PRESS = -1;
  static constexpr int MOUSE_PRESS = -2;
  static constexpr float DRAG_SLACK = 8.0f;

  SecretDeveloperAccess();

  engine::Signal<> unlocked;
  // The followed press: NO_PRESS, a finger's index or MOUSE_PRESS.
  int pointer() const { return pointer_; }
  void cancel() { pointer_ = NO_PRESS; }

 protected:
  void _input(engine::InputEvent& event) override;
  void _gui_input(engine::InputEvent& event) override;
  void _notification(int what) override;
  // A scroll of the page took the mouse press over.
  void _pointer_cancelled() override { cancel(); }

 private:
  bool inside(engine::Vector2 local, float slack = 0.0f) const;
  engine::Vector2 local_point(engine::Vector2 viewport_point) const;

  int pointer_ = NO_PRESS;
};

}  // namespace shell
