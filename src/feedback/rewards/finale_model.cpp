/*
 * Computes token flights in closed form. finale_tokens draws every random value up front, and
 * token_pose derives a pose from those values and the age alone. No state is stepped between
 * frames, so poses can be asked for in any order and repeat exactly.
 */
#include "feedback/rewards/finale_model.hpp"

#include <algorithm>
#include <cmath>

#include "feedback/effect_math.hpp"

namespace feedback::rewards {

using engine::Color;
using engine::Vector2;

namespace {

float uniform(engine::Rng& random, float a, float b) {
  return float(random.randf_range(a, b));
}

Color at_alpha(Color c, float a) {
  c.a = a;
  return c;
}

}  // namespace

std::vector<FinaleToken> finale_tokens(Vector2 center, int motif, engine::Rng& random) {
  std::vector<FinaleToken> tokens;
  tokens.reserve(FINALE_LIMIT);
  for (int n = 0; n < FINALE_LIMIT; ++n) {
    FinaleToken t;
    // Tokens sit about 0.071 radians apart, less than the largest jitter of 0.09, so neighbours
    // can swap places.
    const float angle = engine::kTau * float(n) / float(FINALE_LIMIT) + uniform(random, -0.09f, 0.09f);
    t.delay = 0.12f * float(n % 3);
    const Vector2 direction{std::cos(angle), std::sin(angle)};
    // Clay replaces only the start point; the velocity below still follows the ring angle.
    if (motif == CLAY_MOTIF) {
      const float x = uniform(random, -280.0f, 280.0f);
      t.p = center + Vector2{x, uniform(random, -200.0f, 240.0f)};
    } else {
      t.p = center + direction * uniform(random, 95.0f, 210.0f);
    }
    t.v = direction * uniform(random, 110.0f, 260.0f) + Vector2{0, -100};
    t.size = uniform(random, 5.0f, 13.0f);
    t.spin = uniform(random, -3.0f, 3.0f);
    t.seed = uniform(random, 0.0f, 1.0f);
    tokens.push_back(t);
  }
  return tokens;
}

TokenPose token_pose(const FinaleToken& token, float age, int motif, float board_bottom,
                     const themes::RewardColors& colors) {
  TokenPose pose;
  const float t = age - token.delay;
  if (t < 0.0f) return pose;
  // The latest group starts at 0.24 s and has faded by 2.54 s, inside FINALE_LIFE. A longer fade
  // or delay must keep that margin, or tokens vanish abruptly.
  const float progress = std::min(t / 2.3f, 1.0f);
  float alpha = smoothstep(0.0f, 0.08f, t) * std::pow(1.0f - progress, 1.5f);
  if (alpha <= 0.0f) return pose;
  Vector2 position = token.p + token.v * t;
  // Bubbles rise; everything else falls.
  position.y += motif == WATER_MOTIF ? -45.0f * t * t : 120.0f * t * t;
  alpha *= engine::lerpf(1.0f, 0.35f, smoothstep(board_bottom - 25.0f, board_bottom + 230.0f,
                                                  position.y));
  pose.visible = true;
  pose.position = position;
  pose.angle = token.spin * t;
  pose.size = token.size * (1.0f - 0.6f * progress);
  pose.tint = at_alpha(colors.bottom.lerp(colors.top, 0.65f * token.seed), alpha);
  pose.shine = at_alpha(colors.top, alpha);
  return pose;
}

}  // namespace feedback::rewards
