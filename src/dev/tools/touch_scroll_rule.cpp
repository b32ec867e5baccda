/*
 * Sums the tracked finger's vertical motion and turns it into offsets from the scroll position
 * noted at the press.
 */
#include "dev/tools/touch_scroll_rule.hpp"

#include <cmath>

namespace dev::tools {

void TouchScrollRule::press(int finger, bool inside, int scroll_offset) {
  if (finger_ != -1 || !inside) return;
  finger_ = finger;
  start_scroll_ = scroll_offset;
  touch_distance_ = 0.0f;
  suppress_click_ = false;
}

bool TouchScrollRule::release(int finger) {
  if (finger_ == -1 || finger != finger_) return false;
  finger_ = -1;
  return suppress_click_;
}

std::optional<int> TouchScrollRule::drag(int finger, float dy) {
  if (finger_ == -1 || finger != finger_) return std::nullopt;
  touch_distance_ += dy;
  if (!suppress_click_ && std::fabs(touch_distance_) <= DEAD_ZONE) return std::nullopt;
  suppress_click_ = true;
  // From a start of 100, a first dy of -8 gives nothing; a second makes -16, beyond the dead zone,
  // and returns 116.
  return start_scroll_ - int(std::lround(touch_distance_));
}

}  // namespace dev::tools
