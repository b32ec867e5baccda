#pragma once
// The clear wipe's schedule and poses: when a bright streak sets off along each cleared row
// (left to right) and column (top to bottom), when it reaches each cleared block, and how a
// block, its well, the streaks and the board's rim look at any age of the 0.60 s wipe. Pure: the
// wipe node draws what these say, and the chips leave on the same onsets.

#include <optional>
#include <vector>

#include "board/board_model.hpp"
#include "engine/core/math.hpp"

namespace themes::toybox {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

// One cleared line: a row (vertical false) or a column.
struct WipeLane {
  bool vertical = false;
  int index = 0;
  double onset = 0.0;
};

// One cleared block, in the order of the clear's indices.
struct WipeEntry {
  int cell = 0;
  Vector2 center;         // relative to the board origin
  bool vertical = false;  // its column's sweep reaches it strictly first
  double onset = 0.0;
};

struct WipePlan {
  std::vector<WipeLane> lanes;  // rows first, then columns
  std::vector<WipeEntry> entries;
  float brightness = 0.0f;
};

// The lanes and blocks of a clear at `strength` (the stage's clear intensity).
WipePlan plan_clear_wipe(const board::ClearResult& result, float strength);

// The tint of the streaks: the placement's colour (#FFC954 without one) 52 % toward #FFF0C8.
Color wipe_tint(const std::optional<Color>& placement_tint);

// A block at local time t after its onset.
struct BlockPose {
  float press = 0.0f;        // pushed into the board
  float sink = 0.0f;         // shrinking and fading away
  float depth_flash = 0.0f;  // the brown well around it
  float highlight = 0.0f;    // the flash as the streak reaches it
};
BlockPose block_pose(double t);
// The block's drawn rectangle (relative to the board origin) and brightness L.
Rect2 block_rect(Vector2 center, const BlockPose& pose);
float block_lightness(const BlockPose& pose, float brightness, float intensity);

// The board rim's glow at the wipe's age.
float rim_hit(double age);

// A lane's streak at travel s = age − onset: where along the lane it runs and how opaque it is;
// absent outside 0 < s < 0.39.
struct Streak {
  float from = 0.0f;  // along the lane, 0 to 590
  float to = 0.0f;
  float opacity = 0.0f;
};
bool streak_at(double travel, float brightness, Streak& out);

}  // namespace themes::toybox
