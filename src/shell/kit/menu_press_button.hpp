#pragma once
// `MenuPressButton`: every menu button, toggle, the replay button and the in-game gear. A press
// squashes it about its centre to 0.97 by 0.95 (0.065 s) and a release brings it back (0.14 s),
// both easing out and running while the game is paused. The touch area keeps the full unscaled
// rectangle however squashed the artwork is. A look may take the press over with `press_art`;
// no squash at all while `motion_allowed` says no (reduced motion).

#include <functional>
#include <memory>

#include "engine/render/button.hpp"

namespace engine {
class Tween;
}

namespace shell {

class MenuPressButton : public engine::Button {
 public:
  static constexpr engine::Vector2 PRESSED_SCALE{0.97f, 0.95f};
  static constexpr double PRESS_SECONDS = 0.065;
  static constexpr double RELEASE_SECONDS = 0.14;

  MenuPressButton();

  // Whether the press may move the button; the creator must set it.
  std::function<bool()> motion_allowed;
  // Optional: gets the press state, answers true when it animated the artwork itself.
  std::function<bool(bool down)> press_art;
  // The running press animation, if any.
  std::shared_ptr<engine::Tween> press_tween;

  // The unscaled rectangle: a point counts when, mapped back from the current scale about the
  // pivot, it lies inside (0, 0) to the button's size.
  bool has_point(engine::Vector2 local) const override;

  void animate_press(bool down);

 protected:
  void _enter_tree() override;
  void _size_changed() override;
  void _visibility_changed() override;

 private:
  void stop_press();
  bool connected_ = false;
};

}  // namespace shell
