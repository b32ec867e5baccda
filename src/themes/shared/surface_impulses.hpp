#pragma once
// Surface impulses: each placement in the Neon and Apricot looks sends a soft disturbance
// through the stage backdrop. The four most recent ones reach the backdrop shader as a fixed
// four-slot buffer (screen x, screen y, age in seconds, strength), oldest first; an empty slot
// holds the inert entry, past its life and without strength. Pure.

#include <array>
#include <vector>

#include "engine/core/math.hpp"

namespace themes {

struct SurfaceImpulse {
  float x = 0.0f;  // normalised screen coordinates, y downward
  float y = 0.0f;
  float age = 0.0f;  // seconds
  float strength = 0.0f;
  constexpr bool operator==(const SurfaceImpulse&) const = default;
};

class SurfaceImpulses {
 public:
  static constexpr int SLOTS = 4;
  static constexpr float LIFE = 3.2f;
  static constexpr float STEP_CAP = 0.10f;
  static constexpr SurfaceImpulse INERT{0.0f, 0.0f, 8.0f, 0.0f};
  static constexpr int NO_LOOK = -100;

  // The strength of a placement's impulse: 1 without a clear, 0.32 more per line up to five.
  static float strength_for_lines(int lines);
  // Only the Neon, Apricot and Plüsch looks queue (the plush stage never shows them).
  static bool look_queues(int look_id);

  // A placement at `screen_point`. Ignored under reduced motion and in other looks; entries of
  // another look are dropped first; the oldest goes when four are present.
  void queue(engine::Vector2 screen_point, float strength, int look_id, bool reduced_motion);
  // Every frame the backdrop shows them: entries of another look or under reduced motion are
  // dropped; while moving each ages by the frame time (capped) and leaves after its life; then
  // the buffer is filled in place, inert where no entry is.
  void sync(double delta, bool moving, int look_id, bool reduced_motion);
  // A look switch or a round reset: nothing pending, the entries now belong to `look_id`.
  void clear(int look_id);

  const std::vector<SurfaceImpulse>& events() const { return events_; }
  const std::array<SurfaceImpulse, SLOTS>& buffer() const { return buffer_; }
  int theme() const { return theme_; }

 private:
  std::vector<SurfaceImpulse> events_;
  std::array<SurfaceImpulse, SLOTS> buffer_{INERT, INERT, INERT, INERT};
  int theme_ = NO_LOOK;
};

}  // namespace themes
