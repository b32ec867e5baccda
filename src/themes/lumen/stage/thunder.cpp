/*
 * Counts down to a flash, draws a random path for it and moves one light along that path until the
 * flash has aged out. Two values carry the state between syncs: an age of DURATION means no flash
 * is running, and a negative countdown means no wait has been drawn yet.
 */
#include "themes/lumen/stage/thunder.hpp"

#include <algorithm>
#include <cmath>

#include "themes/lumen/light_rules.hpp"

namespace themes::lumen {

Thunder::Thunder(engine::PointLight2D& light, engine::Rng rng) : light_(light), rng_(rng) {
  light_.set_height(THUNDER_HEIGHT);
  light_.set_color(COLOR);
  reset();
}

void Thunder::reset() {
  countdown_ = -1.0;
  age_ = DURATION;
  if (light_.is_enabled()) light_.set_enabled(false);
}

void Thunder::sync(double delta, int combo_level, engine::Rect2 board, bool animate) {
  // 1.
  if (combo_level < START_COMBO || !animate) {
    // A reset leaves the countdown negative, so further idle calls do nothing; the first one also
    // cuts a running flash short.
    if (countdown_ >= 0.0) reset();
    return;
  }
  // 2.
  const double step = std::isfinite(delta) ? std::clamp(delta, 0.0, WEATHER_MAX_STEP) : 0.0;
  // 3.
  if (countdown_ < 0.0) countdown_ = rng_.randf_range(3.0, 5.0);
  // 4. The storm shortens the waits by up to 2 s between combo 25 and 50.
  countdown_ -= step;
  if (countdown_ <= 0.0) {
    start_flash(board);
    const float storm = smooth_step(25.0f, 50.0f, float(combo_level));
    // Even the shortest wait, 6 - 2 = 4 s, is positive, so it can't be mistaken for the undrawn
    // state.
    countdown_ = rng_.randf_range(6.0, 11.0) - 2.0 * double(storm);
  }
  // 5.
  if (age_ >= DURATION) return;
  // 6.
  age_ = std::min(age_ + step, DURATION);
  if (age_ >= DURATION) {
    light_.set_enabled(false);
    return;
  }
  // 7. - 11.
  const ThunderPose pose = thunder_pose(path_, age_);
  if (!(light_.get_position() == pose.position)) light_.set_position(pose.position);
  if (light_.get_texture_scale() != pose.texture_scale) light_.set_texture_scale(pose.texture_scale);
  if (light_.get_energy() != pose.energy) light_.set_energy(pose.energy);
}

void Thunder::start_flash(engine::Rect2 board) {
  const engine::Vector2 centre = board.position + board.size * 0.5f;
  const float width = board.size.x;
  const float height = board.size.y;
  // 1.
  age_ = 0.0;
  // 2. - 6., the draws in this order.
  const float side = rng_.randf() < 0.5 ? -1.0f : 1.0f;
  // Origin and destination lie on opposite sides: on a board 600 wide with side 1, the light goes
  // from 408 right of the centre to 372 left of it.
  path_.origin = centre + engine::Vector2(0.68f * side * width,
                                          float(rng_.randf_range(-0.78, -0.19)) * height);
  path_.destination = centre + engine::Vector2(-0.62f * side * width,
                                               float(rng_.randf_range(0.12, 0.48)) * height);
  path_.drift = {0.0f, float(rng_.randf_range(-0.27, 0.18)) * height};
  path_.echo = float(rng_.randf_range(0.06, 0.22));
  // 7.
  light_.set_enabled(true);
}

}  // namespace themes::lumen
