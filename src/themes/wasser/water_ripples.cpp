#include "themes/wasser/water_ripples.hpp"

#include <algorithm>
#include <cmath>

namespace themes::water {

void WaterRipples::add(engine::Vector2 screen_uv, float strength, double delay) {
  if (int(events_.size()) >= LIMIT) events_.erase(events_.begin());
  events_.push_back({screen_uv.x, screen_uv.y, float(-delay), strength});
}

engine::Vector2 WaterRipples::advance(double clock, double delta) {
  engine::Vector2 offset{float(std::sin(clock * 0.7) * 0.25), float(std::cos(clock * 0.55) * 0.35)};
  const float step = float(std::clamp(delta, 0.0, STEP_CAP));
  for (int i = int(events_.size()) - 1; i >= 0; --i) {
    RippleEvent& event = events_[std::size_t(i)];
    event.age += step;
    if (event.age > LIFE) events_.erase(events_.begin() + i);
  }
  for (const RippleEvent& event : events_) {
    if (event.age < 0.0f) continue;
    const float shiver = std::sin(event.age * 12.0f) * std::exp(-event.age * 2.3f) * event.strength;
    offset += engine::Vector2{0.22f, 0.40f} * shiver;
  }
  return offset;
}

std::array<RippleEvent, WaterRipples::LIMIT> WaterRipples::upload() const {
  std::array<RippleEvent, LIMIT> out{};
  for (std::size_t i = 0; i < events_.size() && i < out.size(); ++i) out[i] = events_[i];
  return out;
}

float placement_ripple_strength(int lines) {
  return lines <= 0 ? 0.85f : std::min(1.5f, 0.9f + 0.12f * float(lines));
}

}  // namespace themes::water
