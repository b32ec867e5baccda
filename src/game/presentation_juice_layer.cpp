/*
 * Draws what the particle model holds and runs frame updates only while there is something to
 * move. A request goes to the model, then wake() turns updates on and asks for a redraw. Each
 * update redraws before it checks for an empty model, so the last frame wipes the final sparks
 * before the node goes to sleep.
 */
#include "game/presentation_juice_layer.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

JuiceLayer::JuiceLayer(std::uint64_t seed) : engine::Node2D("JuiceLayer"), particles_(seed) {
  set_z_index(Z_INDEX);
  set_process(false);
}

void JuiceLayer::burst(const feedback::BurstRequest& request) {
  particles_.burst(request);
  wake();
}

void JuiceLayer::ring(const feedback::RingRequest& request) {
  particles_.ring(request);
  wake();
}

void JuiceLayer::clear() {
  particles_.clear();
  set_process(false);
  queue_redraw();
}

void JuiceLayer::wake() {
  // A request can add nothing, for instance a burst of zero sparks, so the model is asked rather
  // than assumed to be alive.
  set_process(!particles_.empty());
  queue_redraw();
}

void JuiceLayer::_process(double delta) {
  particles_.update(delta);
  queue_redraw();
  if (particles_.empty()) set_process(false);
}

void JuiceLayer::_draw() {
  for (const JuiceRing& ring : particles_.rings()) {
    const float t = ring.age / JuiceParticles::RING_LIFE;
    // Fast at first, then slowing: halfway through its life a ring has covered 0.875 of its
    // growth, so one with final radius 90 stands at 80.5.
    const float eased = 1.0f - std::pow(1.0f - t, 3.0f);
    const float radius = JuiceParticles::RING_START_RADIUS +
                         (ring.radius - JuiceParticles::RING_START_RADIUS) * eased;
    const float fade = 1.0f - t;
    constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
    draw_arc(ring.position, radius, 0.0f, kTurn, 40, ring.color.with_alpha(fade * 0.08f), 12.0f,
             true);
    draw_arc(ring.position, radius, 0.0f, kTurn, 40,
             ring.color.lightened(0.4f).with_alpha(fade * 0.5f), 2.0f, true);
  }
  for (const JuiceSpark& spark : particles_.sparks()) {
    // The start delay still runs, so the spark stays invisible.
    if (spark.age < 0.0f) continue;
    const float t = std::clamp(spark.age / spark.life, 0.0f, 1.0f);
    const float alpha = std::pow(1.0f - t, 1.4f);
    const float s = spark.size * (1.0f - 0.7f * t);
    draw_set_transform(spark.position, spark.angle);
    if (spark.star) {
      draw_circle({0, 0}, 2.0f * s, spark.color.with_alpha(alpha * 0.11f), true, -1, true);
      draw_line({-2.0f * s, 0}, {2.0f * s, 0}, spark.color.lightened(0.6f).with_alpha(alpha), 1.5f,
                true);
      draw_line({0, -2.0f * s}, {0, 2.0f * s}, engine::Color(1, 1, 1, alpha), 1.5f, true);
    } else {
      draw_rect(engine::Rect2({-s, -0.55f * s}, {2.0f * s, 1.1f * s}),
                spark.color.with_alpha(alpha));
    }
  }
  // Undoes the last spark's position and angle, so they do not carry over to later drawing.
  draw_set_transform({0, 0});
}

}  // namespace game
