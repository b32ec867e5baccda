/*
 * Keeps a list of short-lived flashes, ages them each frame and draws each one as a stretched glow
 * with optional coloured bars. Adding a flash switches processing on, and _process switches it off
 * again once the list is empty. The age fraction u drives fading, growth and the wobble of the
 * bars.
 */
#include "themes/art/glitch/neon_streaks.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/gradient.hpp"

namespace themes {

namespace {
constexpr engine::Color kCyanBar = engine::Color::hex_rgb(0x58EBFF);
constexpr engine::Color kPinkBar = engine::Color::hex_rgb(0xFF50D3);
constexpr float kGlowHalfHeight = 27.0f;
}  // namespace

NeonStreaks::NeonStreaks() : engine::Node2D("NeonStreaks") {
  set_process(false);
}

const std::shared_ptr<engine::Texture>& NeonStreaks::glow() {
  // The last stop is fully clear and falls at the middle of the texture's sides, so the stretched
  // quad shows no hard edge.
  static const std::shared_ptr<engine::Texture> texture = [] {
    engine::Gradient g;
    g.stops = {{0.0f, engine::Color(1, 1, 1, 0.72f)},
               {0.22f, engine::Color(1, 1, 1, 0.42f)},
               {0.50f, engine::Color(1, 1, 1, 0.15f)},
               {0.78f, engine::Color(1, 1, 1, 0.025f)},
               {1.0f, engine::Color(1, 1, 1, 0.0f)}};
    return engine::make_gradient_texture(g, 96, 96, engine::GradientFill::Radial, {0.5f, 0.5f},
                                         {1.0f, 0.5f});
  }();
  return texture;
}

void NeonStreaks::streak(engine::Vector2 origin, engine::Color tint, float length, bool vertical,
                         int slices) {
  // New flashes go to the back and expiry keeps the order, so the front one is the oldest.
  if (int(flashes_.size()) >= LIMIT) flashes_.erase(flashes_.begin());
  flashes_.push_back({origin, 0.0, LIFE, tint, length, vertical, std::max(0, slices)});
  set_process(true);
  queue_redraw();
}

void NeonStreaks::impact(engine::Vector2 origin, engine::Color tint) {
  streak(origin, tint, IMPACT_LENGTH);
}

void NeonStreaks::clear() {
  flashes_.clear();
  set_process(false);
  queue_redraw();
}

float NeonStreaks::flash_alpha(float u) {
  // The first factor is a quick rise, the second the decay. The value is 0 at u = 0, about 0.83 at
  // 0.07 and about 0.27 at 0.5.
  return (1.0f - std::exp(-45.0f * u)) * std::pow(std::max(0.0f, 1.0f - u), 1.9f);
}

void NeonStreaks::_process(double delta) {
  // A frame of 0.5 s counts as 0.1 s, so a stall cannot use up a new streak's 0.30 s in one step.
  const double step = std::clamp(delta, 0.0, STEP_CAP);
  for (Flash& flash : flashes_) flash.t += step;
  std::erase_if(flashes_, [](const Flash& flash) { return flash.t >= flash.life; });
  // Also requested when the last flash has just expired, so that it disappears from the screen.
  queue_redraw();
  if (flashes_.empty()) set_process(false);
}

void NeonStreaks::_draw() {
  const std::shared_ptr<engine::Texture>& texture = glow();
  for (const Flash& flash : flashes_) {
    const float u = float(std::clamp(flash.t / flash.life, 0.0, 1.0));
    const float alpha = flash_alpha(u);
    // The streak grows from 76% to 100% of its length: 53.2 to 70 units at the default.
    const float span = flash.length * (0.76f + 0.24f * u);
    draw_set_transform(flash.p, flash.vertical ? engine::kPi * 0.5f : 0.0f);
    draw_texture_rect(texture,
                      engine::Rect2(-span * 0.5f, -kGlowHalfHeight, span, 2 * kGlowHalfHeight),
                      false, flash.tint.with_alpha(alpha));
    const int n = flash.slices;
    for (int i = 0; i < n; ++i) {
      const float stride = span / float(n);
      // Each bar swings at its own phase. With 4 slices it moves up to 10 units either way.
      const float shift = std::sin(1.79f * float(i) + 14.0f * u) * float(6 + n);
      const engine::Color bar = (i % 2 == 0) ? kCyanBar : kPinkBar;
      const float x = -span * 0.5f + stride * float(i);
      draw_rect(engine::Rect2(x, shift, 0.76f * stride, float(2 + n)),
                bar.with_alpha(0.82f * alpha));
      draw_rect(engine::Rect2(x + 7.0f, shift + 8.0f, 0.47f * stride, 2.0f),
                bar.with_alpha(0.35f * alpha));
    }
  }
  // Resets the transform left by the last flash.
  draw_set_transform({0, 0});
}

}  // namespace themes
