#pragma once
// The victory rain's drops: twenty tiles falling through the board in eight lanes under
// constant acceleration with a slight sway, light trails behind them and twinkles beside them,
// in about one second; the rain stops itself at 1.6 seconds. Positions are in the rain's own
// rectangle, the board grown by 8 units on every side. Pure.

#include <array>
#include <vector>

#include "engine/core/math.hpp"

namespace feedback::rewards {

inline constexpr int RAIN_COUNT = 20;
inline constexpr float RAIN_LIFE = 1.6f;
inline constexpr float RAIN_MARGIN = 8.0f;  // the rain is cut off this far outside the board
inline constexpr std::array<int, 8> RAIN_LANES{2, 5, 0, 7, 3, 6, 1, 4};
inline constexpr int TRAIL_WIDTH = 32;
inline constexpr int TRAIL_HEIGHT = 128;

struct RainDrop {
  engine::Vector2 start;
  float delay = 0.0f;
  float duration = 0.0f;  // seconds of fall
  float velocity = 0.0f;  // units per second downward
  float gravity = 0.0f;   // units per second squared
  engine::Color tint;
  // The pose of the last update.
  float alpha = 0.0f;
  engine::Vector2 center;
  float scale = 1.0f;
  float rotation = 0.0f;
  bool visible = false;
};

// The twenty drops of one play, for tiles `tile_size` wide on a field `field_size` wide.
std::vector<RainDrop> rain_drops(float tile_size = 72.0f, float field_size = 590.0f);

// Poses every drop at `age` seconds into the rain.
void pose_rain(std::vector<RainDrop>& drops, float age);

// The alpha of trail texel (x, y): a narrow streak that brightens toward the bottom and is cut
// off over the last 12 %.
float trail_alpha(int x, int y);

struct RainTrail {
  engine::Rect2 rect;
  engine::Color color;
};
struct RainTwinkle {
  engine::Vector2 center;
  engine::Color across;  // the horizontal line, in the tint
  engine::Color up;      // the vertical line, in white
};
// The three trail strands and the twinkle of drop `n` (nothing for a drop at alpha 0).
// `matte` looks (clay) glow less.
void rain_glow(const RainDrop& drop, int n, float age, bool matte, std::vector<RainTrail>& trails,
               std::vector<RainTwinkle>& twinkles);

}  // namespace feedback::rewards
