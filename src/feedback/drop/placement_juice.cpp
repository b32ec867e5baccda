// The last feedback step of a landed drop: the current look's accents, sparks and rings, the
// settle squash of the placed tiles and, for a move that clears, the clear sound; a board clear
// adds a large ring and a celebration burst in the accent of the look it switched to. Two looks
// are in play: the look at the drop (its sounds, its blooms) and the current one (everything
// drawn from now on). Also the tray entry of a new trio.

#include <algorithm>

#include "engine/render/control.hpp"
#include "engine/time/tween.hpp"
#include "feedback/clear_animation.hpp"
#include "feedback/clear_feedback_profile.hpp"
#include "feedback/drop/drop_feedback_component.hpp"
#include "feedback/nodes/juice_layer.hpp"
#include "feedback/placement_juice_rules.hpp"
#include "feedback/placement_particles.hpp"
#include "game/tiles/board_tile.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "themes/shared/combo_visuals.hpp"
#include "themes/shared/surface_impulses.hpp"

namespace feedback {

void DropFeedbackComponent::sound_clear(const play::PlacementJuice& juice) {
  if (juice.lines <= 0) return;
  components_.sound.get().clear(
      {juice.lines, view_.board_mask() == 0, juice.event_look_id, juice.toybox_sound});
}

void DropFeedbackComponent::placement_juice(const play::PlacementJuice& juice) {
  const themes::BoardLook& look = view_.board_look();
  const bool reduced = view_.reduced_motion();
  // Looks whose own stages answer the drop.
  if (juice.event_look_id == themes::LumenTheme::ID) {
    // The stage's light impulse and the fade-in of the placed cells, then the clear sound,
    // which starts the stage's clear sweep.
    components_.stage.get().lumen_placement(juice.placed);
    sound_clear(juice);
    return;
  }
  if (juice.event_look_id == themes::RetroTheme::ID) {
    sound_clear(juice);
    return;
  }
  if (look.toybox) {
    if (!reduced) {
      for (int cell : juice.placed) {
        if (std::find(juice.cleared.begin(), juice.cleared.end(), cell) == juice.cleared.end())
          toybox_settle(cell);
      }
    }
    sound_clear(juice);
    return;
  }
  if (view_.look_id() == themes::PaperTheme::ID) {
    if (!reduced) components_.stage.get().pencil_placement(juice.placed);
    sound_clear(juice);
    return;
  }
  juice_steps(juice);
}

void DropFeedbackComponent::juice_steps(const play::PlacementJuice& j) {
  const int drop_look = j.event_look_id;
  const int now = view_.look_id();
  const themes::BoardLook& look = view_.board_look();
  const bool reduced = view_.reduced_motion();
  const engine::Rect2 board = view_.board_rect();
  const Vector2 board_center = board.position + Vector2{295, 295};
  play::StageLayers& stage = components_.stage.get();
  JuiceLayer* juice = juice_.get();

  // 1.
  std::vector<Vector2> centers;
  for (int cell : j.placed) centers.push_back(view_.cell_center(cell));
  const Vector2 center = mean_point(centers, board_center);
  // 2.
  play::GameExtension& extension = components_.extension.get();
  if (drop_look == themes::ClayTheme::ID && !extension.instead_of_clay_spray(j.placed, j.tint))
    stage.clay_spray(j.placed, j.tint);
  // 3.
  if (drop_look == themes::CeramicTheme::ID && j.lines > 0 && !reduced) {
    std::vector<Vector2> cleared;
    for (int cell : j.cleared) cleared.push_back(view_.cell_center(cell));
    const CeramicClearLight light = ceramic_clear_light(cleared, center, view_.combo_level());
    stage.ceramic_clear_light(light.center, light.strength);
  }
  // 4.
  if (drop_look == themes::PorcelainTheme::ID && !reduced) stage.floral_bloom(center, j.tint, j.lines);
  // 5.
  stage.queue_surface_impulse(center, themes::SurfaceImpulses::strength_for_lines(j.lines));
  // 6. Small look-shaped details from the centre, and two from each of the first four cells.
  play::ComboEnergy& energy = components_.combo_energy.get();
  const int shape_look = drop_look == -100 ? now : drop_look;
  energy.satisfaction_burst(center, j.tint, shape_look,
                            8 + 2 * themes::ComboVisuals::tier(view_.combo_level()), 0.8f);
  if (!reduced) {
    for (std::size_t i = 0; i < std::min<std::size_t>(4, centers.size()); ++i) {
      energy.satisfaction_burst(centers[i], j.tint, shape_look, 2, 0.7f);
    }
  }
  // 7.
  if (juice != nullptr && look_takes_accent_motif(now)) {
    juice->accent({center, j.tint, now, j.lines > 0 ? ACCENT_POWER_CLEAR : ACCENT_POWER_PLAIN});
  }
  // 8.
  const bool reward = j.lines > 0 && view_.board_mask() == 0;
  // 9 and 10. The water look's ripple, ring and stream; the impact lights.
  if (look.water) stage.water_placement(center, j.tint, j.lines);
  stage.glass_impulse(center, j.lines);
  stage.lux_impulse(center, j.lines);
  // 11.
  const int combo = view_.combo_level();
  const engine::Color tint = j.lines > 0 ? feedback_tint(look, combo) : j.tint;
  const int tier = themes::ComboVisuals::tier(combo);
  const bool rings = look_takes_board_rings(now);
  // 12. Soft waves out of the frame for a clear of two or more lines and for a board clear.
  if (j.lines > 0 && rings && clear_feedback_profile(j.lines, combo, reward).global) {
    components_.rewards.get().board_radiance_pulse(look.accent, look.light, reward, j.lines, tier);
  }
  // 13.
  if (juice != nullptr && j.lines > 0 && !reward && rings &&
      clear_feedback_profile(j.lines, combo).global) {
    juice->ring({center, tint, combo_ring_radius(tier)});
  }
  // 14.
  if (now == themes::GlitchTheme::ID) {
    if (!reduced) stage.neon_impact(center, tint);
  } else if (!look.water && !look.relief && !look.clay && juice != nullptr) {
    placement_particles(j.placed, tint, j.lines, board.position, *juice);
  }
  // 15.
  for (int cell : j.placed) {
    if (std::find(j.cleared.begin(), j.cleared.end(), cell) != j.cleared.end()) continue;
    // A clay tile presses its clay in, in place of a settle.
    if (look.clay) {
      stop_settle(cell);
      if (!extension.instead_of_clay_press(cell)) stage.clay_press(cell);
      continue;
    }
    if (look.water && reduced) continue;
    settle(cell);
  }
  // 16.
  sound_clear(j);
  // 17.
  if (juice != nullptr && reward && rings) {
    juice->ring({board_center, look.accent, BOARD_CLEAR_RING_RADIUS});
    BurstRequest burst;
    burst.origin = board_center;
    burst.tint = look.accent;
    burst.count = BOARD_CLEAR_BURST;
    burst.power = BOARD_CLEAR_BURST_POWER;
    burst.celebration = true;
    juice->burst(burst);
  }
}

void DropFeedbackComponent::settle(int cell) {
  stop_settle(cell);
  const play::BoardNodes board = view_.board_nodes();
  if (std::size_t(cell) >= board.cells.size() || board.cells[std::size_t(cell)] == nullptr) return;
  game::BoardTile* tile = board.cells[std::size_t(cell)];
  tile->set_pivot_offset({36, 36});
  tile->set_scale({1, 1});
  if (!tile->is_inside_tree()) return;
  const SettleSquash squash = settle_squash(view_.look_id());
  const auto get = [tile] { return tile->get_scale(); };
  const auto set = [tile](Vector2 s) { tile->set_scale(s); };
  auto tween = engine::create_tween(*tile);
  tween->tween_property<Vector2>(get, set, squash.squash, SETTLE_SQUASH_TIME)
      .set_trans(engine::Transition::Quad)
      .set_ease(engine::Ease::Out);
  tween->tween_property<Vector2>(get, set, SETTLE_STRETCH, SETTLE_STRETCH_TIME)
      .set_trans(engine::Transition::Quad)
      .set_ease(engine::Ease::Out);
  tween->tween_property<Vector2>(get, set, Vector2{1, 1}, squash.return_time)
      .set_trans(engine::Transition::Sine)
      .set_ease(engine::Ease::Out);
  settle_tweens_[std::size_t(cell)] = tween;
}

void DropFeedbackComponent::toybox_settle(int cell) {
  stop_settle(cell);
  const play::BoardNodes board = view_.board_nodes();
  if (std::size_t(cell) >= board.cells.size() || board.cells[std::size_t(cell)] == nullptr) return;
  game::BoardTile* tile = board.cells[std::size_t(cell)];
  if (!tile->is_inside_tree()) return;
  settle_tweens_[std::size_t(cell)] = components_.stage.get().toybox_settle(*tile);
}

void DropFeedbackComponent::reset_settles() {
  for (int cell = 0; cell < board::CELL_COUNT; ++cell) {
    if (settling(cell)) stop_settle(cell);
  }
}

void DropFeedbackComponent::animate_tray_entry() {
  const TrayEntry entry = tray_entry(view_.director_moves() > 0);
  const bool reduced = view_.reduced_motion();
  for (int slot = 0; slot < int(entry_tweens_.size()); ++slot) {
    stop_tray_entry(slot);
    engine::Control* piece = view_.tray_piece_node(slot);
    if (piece == nullptr) continue;
    // The deal has just stood the piece at its tray scale.
    const float rest = piece->get_scale().x;
    entry_scales_[std::size_t(slot)] = rest;
    piece->set_modulate({1, 1, 1, 1});
    if (reduced || !piece->is_inside_tree()) continue;
    piece->set_scale({rest * entry.start_scale, rest * entry.start_scale});
    piece->set_modulate({1, 1, 1, entry.start_opacity});
    const double delay = entry.stagger * slot;
    auto tween = engine::create_tween(*piece);
    tween->set_parallel(true);
    tween
        ->tween_property<Vector2>([piece] { return piece->get_scale(); },
                                  [piece](Vector2 s) { piece->set_scale(s); }, Vector2{rest, rest},
                                  entry.grow_time)
        .set_delay(delay)
        .set_trans(engine::Transition::Back)
        .set_ease(engine::Ease::Out);
    if (entry.fade_time > 0.0) {
      tween
          ->tween_property<float>([piece] { return piece->get_modulate().a; },
                                  [piece](float a) { piece->set_modulate({1, 1, 1, a}); }, 1.0f,
                                  entry.fade_time)
          .set_delay(delay);
    }
    entry_tweens_[std::size_t(slot)] = tween;
  }
}

void DropFeedbackComponent::stop_tray_entry(int slot) {
  if (slot < 0 || slot >= int(entry_tweens_.size())) return;
  std::shared_ptr<engine::Tween>& tween = entry_tweens_[std::size_t(slot)];
  if (tween) tween->kill();
  tween.reset();
}

}  // namespace feedback
