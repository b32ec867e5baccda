#pragma once
// The water look's ripple events: the last four disturbances of the water (placements, the two
// ripples of a line clear, a board clear) that the tile and floor materials show at their
// screen points, and the board frame's sway and shiver that they cause. Pure.

#include <array>
#include <vector>

#include "engine/core/math.hpp"

namespace themes::water {

struct RippleEvent {
  float x = 0.0f;  // normalised screen coordinates
  float y = 0.0f;
  float age = 0.0f;       // seconds; negative while its delay runs
  float strength = 0.0f;  // 0.85 to 1.65; 0 marks an empty entry
  bool operator==(const RippleEvent&) const = default;
};

class WaterRipples {
 public:
  static constexpr int LIMIT = 4;
  static constexpr float LIFE = 2.4f;
  static constexpr double STEP_CAP = 0.1;

  // A fifth event drops the oldest.
  void add(engine::Vector2 screen_uv, float strength, double delay);
  void clear() { events_.clear(); }
  // While moving: every event ages (at most 0.1 s a frame) and leaves past 2.4 s; returns the
  // frame offset, the base sway at `clock` plus the shiver of every started event.
  engine::Vector2 advance(double clock, double delta);
  // Exactly four entries, oldest first, zero entries where none is stored.
  std::array<RippleEvent, LIMIT> upload() const;

  const std::vector<RippleEvent>& events() const { return events_; }

 private:
  std::vector<RippleEvent> events_;
};

// A placement's ripple: 0.85 without lines, else min(1.5, 0.9 + 0.12 × lines).
float placement_ripple_strength(int lines);

}  // namespace themes::water
