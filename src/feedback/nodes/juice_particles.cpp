/*
 * Paints the particles of a `JuiceFX` it only reads, so their ages, positions and angles must be
 * advanced elsewhere. A draw walks the list in order and works out each started particle's fade
 * and shrink afresh from its age.
 */
#include "feedback/nodes/juice_particles.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "feedback/nodes/fitted_curves.hpp"
#include "themes/shared/cute_shapes.hpp"

namespace feedback {

namespace {

// A diamond through (-1, 0), (0, -0.8), (1, 0), (0, 0.8): the glass shard.
constexpr std::array<Vector2, 4> kPrism{{{-1.0f, 0.0f}, {0.0f, -0.8f}, {1.0f, 0.0f}, {0.0f, 0.8f}}};

}  // namespace

// Keeps a reference to `model`, which must therefore outlive this node.
JuiceParticles::JuiceParticles(const JuiceFX& model)
    : engine::Node2D("JuiceParticles"), model_(model) {
  // The sparks wear what the layer wears: in the game, the fade near the tray.
  set_use_parent_material(true);
}

void JuiceParticles::_draw() {
  for (const JuiceParticle& particle : model_.particles()) draw_particle(particle);
  // Without this the last particle's transform would still apply to whatever this node drew next.
  draw_set_transform({0, 0});
}

// A negative age means the particle is still waiting to start. The flags are tried in the order
// chip, shard, heart, star and the first one set decides the look; with none set it is a flat
// rectangle.
void JuiceParticles::draw_particle(const JuiceParticle& q) {
  if (q.age < 0.0f) return;
  const float t = std::clamp(q.age / q.life, 0.0f, 1.0f);
  // Halfway through its life a particle has an opacity of 0.5^1.4, about 0.38, and 65 % of its
  // size.
  const float alpha = std::pow(1.0f - t, 1.4f);
  const float s = q.size * (1.0f - 0.7f * t);
  if (q.chip) {
    draw_set_transform(q.p, q.angle);
    draw_texture_rect(q.chip, {{-s, -s}, {2 * s, 2 * s}}, false, {1, 1, 1, alpha});
    return;
  }
  if (q.shard) {
    draw_set_transform(q.p, q.angle);
    std::array<Vector2, 4> diamond;
    for (std::size_t i = 0; i < kPrism.size(); ++i) diamond[i] = kPrism[i] * (1.8f * s);
    draw_colored_polygon(diamond, q.color.with_alpha(alpha * 0.40f));
    draw_line(diamond[0], diamond[1], q.color.lightened(0.75f).with_alpha(alpha), 1.0f, true);
    return;
  }
  if (q.heart) {
    // Hearts barely turn: they should stay readable as hearts.
    draw_set_transform(q.p, q.angle * 0.2f, {1.7f * s, 1.7f * s});
    draw_colored_polygon(themes::CuteShapes::heart(), q.color.lightened(0.25f).with_alpha(alpha));
    return;
  }
  draw_set_transform(q.p, q.angle);
  if (q.star) {
    draw_fitted_disc(*this, {0, 0}, 2.0f * s, q.color.with_alpha(alpha * 0.11f));
    draw_line({-2.0f * s, 0}, {2.0f * s, 0}, q.color.lightened(0.6f).with_alpha(alpha), 1.5f, true);
    draw_line({0, -2.0f * s}, {0, 2.0f * s}, Color(1, 1, 1, alpha), 1.5f, true);
    return;
  }
  draw_rect({{-s, -0.55f * s}, {2.0f * s, 1.1f * s}}, q.color.with_alpha(alpha));
}

}  // namespace feedback
