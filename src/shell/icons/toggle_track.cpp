/*
 * Reads the button's pressed state anew at each draw and keeps no copy, so the referenced button
 * must outlive the track.
 */
#include "shell/icons/toggle_track.hpp"

namespace shell {

ToggleTrack::ToggleTrack(const engine::BaseButton& button, engine::Color accent)
    : engine::Control("ToggleTrack"),
      button_(button),
      accent_(accent),
      box_(std::make_shared<engine::StyleBoxFlat>()) {
  set_mouse_filter(engine::MouseFilter::Ignore);
  box_->set_corner_radius_all(12);
}

engine::Color ToggleTrack::track_color() const {
  return button_.is_pressed() ? accent_ : accent_.with_alpha(OFF_OPACITY);
}

engine::Vector2 ToggleTrack::knob_center() const {
  // The two positions are 12 from either end of the 46 wide track, which leaves 4 around the knob.
  return {button_.is_pressed() ? 34.0f : 12.0f, 12.0f};
}

void ToggleTrack::_draw() {
  box_->bg_color = track_color();
  draw_style_box(*box_, {{0, 0}, SIZE});
  draw_circle(knob_center(), KNOB_RADIUS, {1, 1, 1, 1}, true, -1, true);
}

}  // namespace shell
