/*
 * Paints the board's backdrop in one of two ways: a vertical gradient with three drifting mist
 * clouds, or, for look -1, a GraphiteSurface child that replaces both. configure picks the way and
 * sets the energy the mist heads for; _process advances the mist state, and drawing reads its
 * phase and energy. Size and gradient colours are read as they stand at drawing time.
 */
#include "themes/art/shared/velvet_backdrop.hpp"

#include <array>
#include <cmath>

#include "engine/render/gradient.hpp"
#include "themes/art/graphit/graphite_surface.hpp"

namespace themes {

VelvetBackdrop::VelvetBackdrop() : engine::Node2D("BoardBackdrop") {
  set_process(false);
}

void VelvetBackdrop::_enter_tree() {
  engine::Node2D::_enter_tree();
  // The child is made on the first entry and kept, so entering the tree again adds no second one.
  if (graphite_ != nullptr) return;
  graphite_ = add_child(std::make_unique<GraphiteSurface>());
  graphite_->hide();
  refresh_graphite();
}

void VelvetBackdrop::refresh_graphite() {
  // configure may run before the node has entered the tree; the flag it stores is then applied by
  // _enter_tree.
  if (graphite_ == nullptr) return;
  graphite_->set_visible(is_graphite);
  // The phase counts whole turns, hence the factor of tau.
  graphite_->update_surface(extent, engine::kTau * mist.phase, mist.energy);
}

const std::shared_ptr<engine::Texture>& VelvetBackdrop::mist_texture() {
  static const std::shared_ptr<engine::Texture> texture = [] {
    engine::Gradient g;
    // White at every stop, with only alpha falling towards the rim, so one shared texture can take
    // any cloud's tint.
    g.stops = {{0.0f, engine::Color(1, 1, 1, 0.58f)},
               {0.22f, engine::Color(1, 1, 1, 0.42f)},
               {0.55f, engine::Color(1, 1, 1, 0.14f)},
               {0.82f, engine::Color(1, 1, 1, 0.025f)},
               {1.0f, engine::Color(1, 1, 1, 0.0f)}};
    return engine::make_gradient_texture(g, 128, 128, engine::GradientFill::Radial, {0.5f, 0.5f},
                                         {1.0f, 0.5f});
  }();
  return texture;
}

void VelvetBackdrop::configure(const BoardLook& look, int look_id, int combo_level,
                               bool enabled) {
  // Mist colours are worked out again only when the look's name changes; an edit to a look under
  // the same name keeps the old ones.
  if (look.name != theme_key) {
    theme_key = look.name;
    colors = velvet_mist_colors(look_id, look);
  }
  is_graphite = look_id == -1;
  is_neon = look_id == 7;
  refresh_graphite();
  light = look.light;
  mist.target_energy = velvet_target_energy(combo_level);
  motion_enabled = enabled;
  // With motion off the mist freezes at its present phase and energy, and the new target is not
  // approached until processing resumes.
  set_process(enabled);
  if (is_visible()) queue_redraw();
}

void VelvetBackdrop::_process(double delta) {
  advance_velvet_motion(mist, delta);
  redraw_clock_ += delta;
  // Motion advances every frame but redraws are held to about 30 a second. The clock restarts from
  // 0 without carrying the excess: at 144 frames a second every fifth frame redraws, 28.8 times a
  // second.
  if (redraw_clock_ >= 1.0 / 30.0) {
    redraw_clock_ = 0.0;
    queue_redraw();
  }
}

void VelvetBackdrop::_draw() {
  if (is_graphite) {
    refresh_graphite();
    return;
  }
  const std::array<engine::Vector2, 4> corners{engine::Vector2{0, 0}, engine::Vector2{extent.x, 0},
                                               extent, engine::Vector2{0, extent.y}};
  const std::array<engine::Color, 4> tints{top_color, top_color, bottom_color, bottom_color};
  draw_polygon(corners, tints);
  // Squaring keeps low energies subtle. At energy 0.5, e2 is 0.25: a dark look gets alpha 0.25 +
  // 0.10 = 0.35, a quarter of that if neon, and the drift below reaches 14 + 12 = 26 units.
  const float e2 = mist.energy * mist.energy;
  float alpha = light ? 0.43f + 0.23f * e2 : 0.25f + 0.40f * e2;
  if (is_neon) alpha *= 0.25f;
  static constexpr std::array<engine::Vector2, 3> kCentres{
      engine::Vector2{0.12f, 0.12f}, engine::Vector2{0.90f, 0.55f}, engine::Vector2{0.20f, 0.92f}};
  static constexpr std::array<engine::Vector2, 3> kSizes{
      engine::Vector2{1.75f, 0.72f}, engine::Vector2{1.55f, 0.76f}, engine::Vector2{1.80f, 0.70f}};
  const float flow = 0.38f * engine::kTau * mist.phase;
  for (int i = 0; i < 3; ++i) {
    const float fi = float(i);
    const engine::Vector2 drift =
        engine::Vector2(std::sin(flow + 2.1f * fi), std::cos(0.7f * flow + fi)) *
        (14.0f + 48.0f * e2);
    // Centres and sizes are fractions of the extent, so the clouds scale with the board, while the
    // drift is in plain units and does not.
    const engine::Vector2 centre = kCentres[std::size_t(i)] * extent + drift;
    const engine::Vector2 size = kSizes[std::size_t(i)] * extent;
    const engine::Color tint = velvet_cycle_color(colors, mist.phase, 1.25f * fi, accent);
    draw_texture_rect(mist_texture(), engine::Rect2(centre - size * 0.5f, size), false,
                      tint.with_alpha(alpha));
  }
}

}  // namespace themes
