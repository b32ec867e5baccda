/*
 * Keeps a short list of ageing impulses that belong to one look at a time. Queueing and clearing
 * touch only the list; the buffer follows at the next sync, which must therefore run before the
 * buffer is read.
 */
#include "themes/shared/surface_impulses.hpp"

#include <algorithm>

namespace themes {

float SurfaceImpulses::strength_for_lines(int lines) {
  return 1.0f + 0.32f * float(std::clamp(lines, 0, 5));
}

bool SurfaceImpulses::look_queues(int look_id) {
  return look_id == 1 || look_id == 2 || look_id == 3;
}

void SurfaceImpulses::queue(engine::Vector2 screen_point, float strength, int look_id,
                            bool reduced_motion) {
  if (reduced_motion || !look_queues(look_id)) return;
  // Must precede the insertion, since clearing also adopts the new look id.
  if (theme_ != look_id) clear(look_id);
  if (int(events_.size()) >= SLOTS) events_.erase(events_.begin());
  events_.push_back({screen_point.x, screen_point.y, 0.0f, strength});
}

void SurfaceImpulses::sync(double delta, bool moving, int look_id, bool reduced_motion) {
  if (reduced_motion) events_.clear();
  if (theme_ != look_id) clear(look_id);
  if (moving) {
    // A 0.5 s frame ages entries by only 0.1 s.
    const float step = std::clamp(float(delta), 0.0f, STEP_CAP);
    // Runs backwards so that erasing an entry skips none of those still to be aged.
    for (int i = int(events_.size()) - 1; i >= 0; --i) {
      SurfaceImpulse& entry = events_[std::size_t(i)];
      entry.age += step;
      if (entry.age > LIFE) events_.erase(events_.begin() + i);
    }
  }
  for (int i = 0; i < SLOTS; ++i) {
    buffer_[std::size_t(i)] = i < int(events_.size()) ? events_[std::size_t(i)] : INERT;
  }
}

void SurfaceImpulses::clear(int look_id) {
  events_.clear();
  theme_ = look_id;
}

}  // namespace themes
