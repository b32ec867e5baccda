/*
 * Works out the clay heart's swell, placement and crumb bursts as plain values. The combo's energy
 * feeds the pose, whose scale then spreads the bodies around the centre. Only the burst watch
 * keeps state between calls.
 */
#include "themes/zudev/heart/heart_rules.hpp"

#include <algorithm>
#include <cmath>

namespace themes {

using H = ClayHeartConstants;

float clay_heart_energy(int combo_level) {
  // Negative levels count as 0, which keeps the logarithm defined; level 10 gives ln 11 / ln 51,
  // about 0.61.
  const double level = std::max(0, combo_level);
  return static_cast<float>(std::clamp(std::log(1.0 + level) / std::log(51.0), 0.0, 1.0));
}

ClayHeartPose clay_heart_pose(float energy, float pulse, float hit) {
  // The beat counts in proportion to energy, while a hit swells the heart at any combo: full
  // energy and beat give scale 1.32, and a full hit on top 1.52.
  return {H::BASE_SCALE + 0.10f * energy * pulse + 0.20f * hit, H::BASE_HEIGHT + 0.035f * pulse * energy,
          0.25f * energy * pulse};
}

engine::Vector2 clay_heart_centre(engine::Rect2 score_label) {
  return score_label.position + score_label.size * 0.5f + engine::Vector2{0.0f, 4.0f};
}

engine::Vector2 clay_heart_body_point(engine::Vector2 centre, float scale, int index) {
  return centre + H::OFFSETS[static_cast<std::size_t>(index)] * scale;
}

bool ClayHeartBurstWatch::sync(bool active, int combo_level, bool reduced_motion) {
  if (!active) {
    previous_combo = -1;
    return false;
  }
  // -1 means no earlier active frame, so a rise from 0 to 1 bursts but a first frame does not.
  const bool burst = previous_combo >= 0 && combo_level > previous_combo && !reduced_motion;
  // Stored under reduced motion too, so turning that off brings no late burst.
  previous_combo = combo_level;
  return burst;
}

std::vector<ClayHeartCrumb> clay_heart_burst(engine::Vector2 centre, float clock, int room) {
  std::vector<ClayHeartCrumb> crumbs;
  // A negative room gives an empty burst.
  const int count = std::clamp(room, 0, H::BURST_CRUMBS);
  for (int i = 0; i < count; ++i) {
    // The golden angle spreads the ring evenly whatever the count; the clock turns each burst.
    const float angle = static_cast<float>(i) * 2.39996f + clock;
    const engine::Vector2 direction{std::cos(angle), std::sin(angle)};
    const float grade = static_cast<float>(i % 4);
    const float s = 0.035f + 0.014f * grade;
    const float speed = 0.8f + 0.15f * static_cast<float>(i % 3);
    ClayHeartCrumb crumb;
    crumb.point = centre + direction * H::CRUMB_RING;
    crumb.size = {s, 0.75f * s, s};
    crumb.angle = angle;
    crumb.life = 0.65f + 0.07f * grade;
    crumb.velocity = {direction.x * speed, 0.7f + 0.08f * grade, direction.y * speed};
    crumbs.push_back(crumb);
  }
  return crumbs;
}

}  // namespace themes
