/*
 * Eases a light point toward its target while its strength ramps in a straight line.
 */
#include "themes/holo/theme.hpp"

#include <algorithm>
#include <cmath>

namespace themes {

HoloHand HoloTheme::advance_hand(HoloHand hand, float delta, bool active, engine::Vector2 point) {
  const float step = std::max(0.0f, delta);
  // Exponential, so two half steps toward a still target land where one whole step does.
  const float blend = 1.0f - std::exp(-12.0f * step);
  if (active) {
    hand.x += (point.x - hand.x) * blend;
    hand.y += (point.y - hand.y) * blend;
  }
  const float goal = active ? 1.0f : 0.0f;
  const float reach = 7.0f * step;
  hand.z = hand.z < goal ? std::min(goal, hand.z + reach) : std::max(goal, hand.z - reach);
  return hand;
}

}  // namespace themes
