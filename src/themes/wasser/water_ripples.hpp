#pragma once
// The water look's ripple events: the last four disturbances of the water (placements, the two
// ripples of a line clear, a board clear) that the tile and floor materials show at their
// screen points, and the board frame's sway and shiver that they cause. Pure.

#include <array>
#include <span>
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

// How many screen widths a ring is wide, as the shaders have it.
inline constexpr float RIPPLE_WIDTH = 0.045f;

// An event as the shaders read it: its point (screen coordinates), its front's distance from
// there in ring widths and the strength it has left at its age. No strength: nothing to draw.
struct RippleEntry {
  float x = 0.0f;
  float y = 0.0f;
  float front = 0.0f;
  float strength = 0.0f;
  bool operator==(const RippleEntry&) const = default;
};

// The started events' entries, in their order, then empty ones up to four.
std::array<RippleEntry, WaterRipples::LIMIT> ripple_entries(
    const std::array<RippleEvent, WaterRipples::LIMIT>& events);

// Where on the board the entries' waves may show, in screen coordinates: the board's cells
// (REACH_CELLS a side) that some ring reaches, as at most REACH_PARTS rectangles, each with the
// entries that reach it (bit i for entry i). A ring reaches as far off its front as its wave
// stays above 2.5e-4 (a tenth of a level's worth); elsewhere, and for the entries a part leaves
// out, the board draws without them. `board`: the board in screen coordinates; `aspect`: the
// screen's height over its width (a ring is round in pixels).
inline constexpr int REACH_CELLS = 8;
inline constexpr std::size_t REACH_PARTS = 4;
struct RipplePart {
  engine::Rect2 rect;
  unsigned entries = 0;
};
std::vector<RipplePart> ripple_reach(std::span<const RippleEntry> entries, engine::Rect2 board,
                                     float aspect);

}  // namespace themes::water
