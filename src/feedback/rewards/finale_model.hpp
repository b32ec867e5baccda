#pragma once
// The reward finale's tokens: 88 motif tokens flung out of the board centre that spin, fall (or
// rise like bubbles in the water look) and fade over about two and a half seconds, dimming once
// they drop below the board. Pure: the finale node draws each pose with the shared token drawing.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/os/rng.hpp"
#include "themes/shared/reward_colors.hpp"

namespace feedback::rewards {

inline constexpr int FINALE_LIMIT = 88;
inline constexpr float FINALE_LIFE = 2.7f;
inline constexpr int WATER_MOTIF = 3;
inline constexpr int CLAY_MOTIF = 6;

struct FinaleToken {
  engine::Vector2 p;  // start point
  engine::Vector2 v;  // units per second
  float delay = 0.0f;
  float size = 0.0f;
  float spin = 0.0f;  // radians per second
  float seed = 0.0f;  // 0 to 1, the colour mix
  bool reduced = false;
};

// A fresh token set around `center`: an even ring of angles with a little jitter, three delay
// groups, an upward kick; clay crumbs start scattered over the board instead.
std::vector<FinaleToken> finale_tokens(engine::Vector2 center, int motif, engine::Rng& random);

struct TokenPose {
  bool visible = false;
  engine::Vector2 position;
  float angle = 0.0f;
  float size = 0.0f;
  engine::Color tint;   // at its alpha
  engine::Color shine;  // at its alpha
};
// A token `age` seconds into the finale; invisible before its delay and once faded.
TokenPose token_pose(const FinaleToken& token, float age, int motif, float board_bottom,
                     const themes::RewardColors& colors);

}  // namespace feedback::rewards
