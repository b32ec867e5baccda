/*
 * Simulates a changing population of bubbles rising through a resizable area. `configure` stores
 * the frame's area, combo and energy; the combo sets both the wanted count and the simmer that
 * drives currents, speed and spawn rate. `step` then ages, moves, drops and adds bubbles, and
 * `instance` turns one record into what is drawn. `configure` must come before `step`, because
 * spawning reads the extent and level it stores.
 */
#include "themes/wasser/bubbles.hpp"

#include <algorithm>
#include <cmath>

namespace themes::water {

namespace {

float simmer_of(int level) { return 1.0f - std::exp(-float(std::max(0, level)) / 22.0f); }

}  // namespace

Bubbles::Bubbles() { rng_.randomize(); }

Bubbles::Bubbles(std::uint64_t seed) { rng_.seed(seed); }

// Level 22 gives a simmer of about 0.632, so 45 × 0.598 rounds to 27 and the target is 36; the
// result stays between 9 and 54.
int Bubbles::target_for_level(int level) {
  const double simmer = simmer_of(level);
  return BASE_COUNT + int(std::lround(45.0 * std::pow(simmer, 1.12)));
}

int Bubbles::target_count() const { return target_for_level(level_); }

bool Bubbles::configure(bool enabled, engine::Rect2 area, bool animate, int combo,
                        float combo_energy) {
  const bool entering = enabled && !shown_;
  shown_ = enabled;
  if (!enabled) {
    records_.clear();
    until_spawn_ = 0.0;
    moving_ = false;
    return false;
  }
  origin_ = area.position;
  // Positions scale with the area so each bubble keeps its relative place; the check on the old
  // extent avoids dividing by zero on the first call.
  if (area.size != extent_ && extent_.x > 0 && extent_.y > 0) {
    const engine::Vector2 ratio = area.size / extent_;
    for (Bubble& bubble : records_) bubble.p = bubble.p * ratio;
  }
  extent_ = area.size;
  moving_ = animate;
  if (combo != level_) {
    const int before = target_count();
    level_ = combo;
    simmer_ = simmer_of(level_);
    const int after = target_count();
    if (after > before) {
      until_spawn_ = std::min(until_spawn_, 0.15);
    } else if (after < before) {
      // Surplus bubbles, the last ones added, get at most 2.9 more seconds instead of vanishing at
      // once; the minimum keeps a life from being lengthened.
      for (std::size_t i = std::size_t(after); i < records_.size(); ++i) {
        Bubble& bubble = records_[i];
        bubble.life = std::min(bubble.life, bubble.age + rng_.randf_range(0.7, 2.9));
      }
    }
  }
  energy_ = combo_energy;
  // Runs last because `spawn` needs the new extent and level; hiding emptied the list, so all nine
  // fit under the target.
  if (entering) {
    for (int i = 0; i < BASE_COUNT; ++i) spawn(true);
  }
  return entering;
}

void Bubbles::spawn(bool initial) {
  if (int(records_.size()) >= target_count()) return;
  const float width = extent_.x;
  const float height = extent_.y;
  Bubble b;
  b.depth = float(std::pow(rng_.randf(), 1.24));
  b.r = engine::lerpf(5.5f, 36.0f, std::pow(b.depth, 1.6f)) * float(rng_.randf_range(0.78, 1.13));
  float x = float(rng_.randf()) * width;
  if (rng_.randf() < 0.58) {
    const float margin = float(rng_.randf_range(18.0, std::max(18.0, 0.22 * width)));
    x = rng_.randf() < 0.5 ? margin : width - margin;
  }
  float y = height + b.r;
  if (initial) {
    y = float(rng_.randf_range(35.0, std::max(35.0, double(height) - 35.0)));
  } else if (rng_.randf() < simmer_ * 0.82) {
    const int source = int(rng_.randi_range(0, 4));
    x = width * (0.13f + 0.185f * float(source)) + float(rng_.randf_range(-44.0, 44.0));
    y = float(rng_.randf_range(0.43, 0.97)) * height;
    b.r = std::min(b.r, float(rng_.randf_range(8.0, 18.0)));
  } else if (rng_.randf() < 0.29) {
    y = float(rng_.randf_range(0.68, 1.0)) * height;
  }
  b.p = {x, y};
  // Starting at 0.8 skips the fade-in of `instance`, so the opening bubbles show at once.
  b.age = initial ? 0.8 : 0.0;
  b.life = rng_.randf_range(18.0, 28.0);
  b.speed = engine::lerpf(10.0f, 25.0f, b.depth) * float(rng_.randf_range(0.84, 1.19));
  b.phase = float(rng_.randf()) * FULL_TURN;
  b.alpha = engine::lerpf(0.40f, 0.78f, b.depth);
  records_.push_back(b);
}

void Bubbles::step(double delta) {
  const double step = std::clamp(delta, 0.0, 0.1);
  const float s = float(step);
  // Backwards, so an erase shifts only bubbles already moved.
  for (int i = int(records_.size()) - 1; i >= 0; --i) {
    Bubble& b = records_[std::size_t(i)];
    b.age += step;
    const float current = std::sin(b.p.y * 0.006f + float(b.age) * 0.43f);
    const float wake = std::sin(float(b.age) * 0.93f + b.phase);
    b.p.y -= b.speed * s * (1.0f + energy_ * 0.92f + simmer_ * 0.40f + wake * 0.07f);
    b.p.x += (current * engine::lerpf(8.0f, 15.0f, simmer_) + wake * (3.0f + b.depth * 5.0f)) * s;
    if (b.age > b.life || b.p.y < -b.r) records_.erase(records_.begin() + i);
  }
  until_spawn_ -= step;
  if (until_spawn_ <= 0.0) {
    spawn(false);
    // Counted after the spawn: a full population at zero simmer waits about 1.3 to 2.0 seconds,
    // nine missing bubbles about 0.16 to 0.25.
    const int needed = std::max(0, target_count() - int(records_.size()));
    const double rate = 0.61 + simmer_ * 2.75 + needed * 0.47;
    until_spawn_ = rng_.randf_range(0.77, 1.22) / rate;
  }
}

PoolInstance Bubbles::instance(const Bubble& b) const {
  const float contrast = engine::lerpf(0.78f, 1.0f, std::clamp(energy_ / 1.85f, 0.0f, 1.0f));
  // Alpha rises over the first 0.8 seconds and falls to zero over the last 1.4.
  const float fade = float(std::min(b.age / 0.8, 1.0) * std::clamp((b.life - b.age) / 1.4, 0.0, 1.0));
  const float expansion = 1.0f + simmer_ * 0.13f * std::clamp(float(b.age) / 3.9f, 0.0f, 1.0f);
  PoolInstance out;
  out.position = b.p;
  out.scale = engine::Vector2{b.r, b.r} * expansion;
  out.color = {1, 1, 1, b.alpha * fade * contrast};
  out.custom = {b.phase / FULL_TURN, b.depth, float(b.age / b.life), 0.0f};
  return out;
}

}  // namespace themes::water
