#pragma once
// `ToggleTrack`: the switch track at the foot of a settings toggle, showing its button's pressed
// state: a rounded track in the page accent (faint when off) with a white knob at the right
// (on) or left (off). Ignores the mouse, so presses reach the button; the button's owner asks
// for a redraw when it toggles.

#include <memory>

#include "engine/render/button.hpp"
#include "engine/render/control.hpp"
#include "engine/render/style_box.hpp"

namespace shell {

class ToggleTrack : public engine::Control {
 public:
  static constexpr engine::Vector2 SIZE{46, 24};
  static constexpr float KNOB_RADIUS = 8.0f;
  static constexpr float OFF_OPACITY = 0.17f;

  ToggleTrack(const engine::BaseButton& button, engine::Color accent);

  engine::Color track_color() const;
  engine::Vector2 knob_center() const;

 protected:
  void _draw() override;

 private:
  const engine::BaseButton& button_;
  engine::Color accent_;
  // Made with the track and reused by every redraw.
  std::shared_ptr<engine::StyleBoxFlat> box_;
};

}  // namespace shell
