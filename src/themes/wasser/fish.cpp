/*
 * Runs one crossing at a time: with no fish out, advance() counts down a wait, then draws the
 * crossing's lane, direction, size and duration once. poses() changes nothing and works out each
 * pose from the elapsed time and the area given to the latest enabled advance().
 */
#include "themes/wasser/fish.hpp"

#include <algorithm>
#include <cmath>

namespace themes::water {

Fish::Fish() { rng_.randomize(); }

Fish::Fish(std::uint64_t seed) { rng_.seed(seed); }

bool Fish::advance(bool enabled, double delta, engine::Rect2 area) {
  if (!enabled) {
    count_ = 0;
    wait_seconds_ = FIRST_WAIT;
    return false;
  }
  bounds_ = area;
  const double step = std::clamp(delta, 0.0, 0.1);
  if (count_ == 0) {
    wait_seconds_ -= step;
    if (wait_seconds_ > 0.0) return false;
    count_ = rng_.randf() < 0.35 ? 2 : 1;
    lane_ = float(rng_.randf_range(0.16, 0.66));
    direction_ = rng_.randf() < 0.5 ? -1.0f : 1.0f;
    fish_size_ = float(rng_.randf_range(0.75, 1.1));
    duration_ = rng_.randf_range(7.0, 11.0);
    elapsed_ = 0.0;
    return true;
  }
  elapsed_ += step;
  if (elapsed_ >= duration_) {
    count_ = 0;
    wait_seconds_ = rng_.randf_range(18.0, 32.0);
    // Still true on the frame the fish go, so the layer redraws once without them.
    return true;
  }
  return true;
}

std::vector<FishPose> Fish::poses() const {
  std::vector<FishPose> out;
  if (count_ == 0) return out;
  const float progress = float(elapsed_ / duration_);
  // The margin hides whole fish at both ends: the second trails by 26 and its tail reaches at most
  // 14 × 0.902, about 13 more, so 39 of the 48.
  const float left = bounds_.position.x - 48.0f;
  const float right = bounds_.position.x + bounds_.size.x + 48.0f;
  const float x = direction_ > 0 ? engine::lerpf(left, right, progress)
                                 : engine::lerpf(right, left, progress);
  for (int i = 0; i < count_; ++i) {
    const float beat = float(elapsed_) * 8.0f + float(i) * 1.4f;
    FishPose pose;
    pose.scale = fish_size_ * (1.0f - 0.18f * float(i));
    pose.position = {x - direction_ * 26.0f * float(i),
                     bounds_.position.y + bounds_.size.y * lane_ + 11.0f * float(i) +
                         3.0f * std::sin(beat * 0.33f)};
    pose.rotation = direction_ * 0.07f * std::sin(beat * 0.33f);
    pose.mirror = direction_;
    pose.color = {0.02f, 0.16f, 0.22f, 0.48f - 0.10f * float(i)};
    // The tail tip swings between −11 and −14, stretching along the body.
    const float tx = -8.0f - (4.5f + 1.5f * std::sin(beat));
    pose.tail = {{{-7, 0}, {tx, -3.3f}, {tx + 1.5f, 0}, {tx, 3.3f}}};
    out.push_back(pose);
  }
  return out;
}

}  // namespace themes::water
