#pragma once
// The theme picker's touch list: one tracked finger scrolls the list once it has travelled more
// than the dead zone, and a row press that such a scroll produces picks nothing. Only the next
// touch press inside the list, or a real mouse press, lets rows pick again. Pure state; the
// list control feeds it its events.

#include <optional>

namespace dev::tools {

class TouchScrollRule {
 public:
  static constexpr float DEAD_ZONE = 12.0f;

  // A touch press; `inside` when it lands in the list. Tracked only when no finger is.
  void press(int finger, bool inside, int scroll_offset);
  // The tracked finger lifts; true when the release must not reach a row.
  bool release(int finger);
  // Vertical motion (positive downwards); the new scroll offset once the list scrolls, and
  // then the drag is the list's.
  std::optional<int> drag(int finger, float dy);
  // A press of a real mouse button (not one emulated from a touch).
  void mouse_press() { suppress_click_ = false; }

  int finger() const { return finger_; }
  bool suppress_click() const { return suppress_click_; }
  float touch_distance() const { return touch_distance_; }

 private:
  int finger_ = -1;
  int start_scroll_ = 0;
  float touch_distance_ = 0.0f;
  bool suppress_click_ = false;
};

}  // namespace dev::tools
