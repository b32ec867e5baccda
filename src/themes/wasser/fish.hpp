#pragma once
// The water look's fish: now and then one or two dark fish cross the view at a random height,
// their tails beating. When they come, where they swim and each fish's pose. Pure: the fish
// layer draws the polygons.

#include <array>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/os/rng.hpp"

namespace themes::water {

// In fish units before scaling, x toward the head.
inline constexpr std::array<engine::Vector2, 11> FISH_BODY{{{-8, 0},
                                                            {-4, -2.7f},
                                                            {0, -3.7f},
                                                            {3, -5},
                                                            {4, -3.2f},
                                                            {8, -2.2f},
                                                            {11, 0},
                                                            {8, 2.3f},
                                                            {3, 3.2f},
                                                            {-2, 3.1f},
                                                            {-6, 1.7f}}};

struct FishPose {
  engine::Vector2 position;
  float rotation = 0.0f;
  float scale = 1.0f;
  float mirror = 1.0f;  // the direction: −1 swims left, drawn mirrored
  engine::Color color;
  std::array<engine::Vector2, 4> tail;  // in fish units
};

class Fish {
 public:
  static constexpr double FIRST_WAIT = 4.0;

  Fish();
  explicit Fish(std::uint64_t seed);

  // Every frame. Returns true when the layer must redraw (a school swims).
  bool advance(bool enabled, double delta, engine::Rect2 area);
  std::vector<FishPose> poses() const;

  int count() const { return count_; }
  double wait_seconds() const { return wait_seconds_; }
  double elapsed() const { return elapsed_; }
  double duration() const { return duration_; }
  float direction() const { return direction_; }

 private:
  engine::Rng rng_;
  double wait_seconds_ = FIRST_WAIT;
  double elapsed_ = 0.0;
  double duration_ = 0.0;
  int count_ = 0;
  float lane_ = 0.4f;
  float direction_ = 1.0f;
  float fish_size_ = 1.0f;
  engine::Rect2 bounds_;
};

}  // namespace themes::water
