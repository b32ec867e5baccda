/*
 * Maps look ids, combo values and the refill flag to figures for the placement effects. The
 * functions keep no state, and looks without a case of their own fall back to the defaults in the
 * header's structs.
 */
#include "feedback/placement_juice_rules.hpp"

#include <cmath>

#include "feedback/clear_animation.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace feedback {

SettleSquash settle_squash(int look_id) {
  switch (look_id) {
    case themes::PorcelainTheme::ID:
      return {{1.12f, 0.88f}, 0.12};
    case themes::NeonTheme::ID:
      return {{1.055f, 0.945f}, 0.12};
    case themes::ApricotTheme::ID:
      return {{1.09f, 0.91f}, 0.17};
    case themes::PlushTheme::ID:
      return {{1.14f, 0.86f}, 0.22};
    case themes::WaterTheme::ID:
      return {themes::WaterTheme::PLACEMENT_SQUASH, 0.26};
    case themes::ReliefTheme::ID:
      return {{1.025f, 0.975f}, 0.19};
    default:
      return {};
  }
}

bool look_takes_board_rings(int look_id) {
  return look_id != themes::GlitchTheme::ID && look_id != themes::WaterTheme::ID &&
         look_id != themes::ReliefTheme::ID && look_id != themes::ClayTheme::ID;
}

bool look_takes_accent_motif(int look_id) {
  // The sign test is needed because the ring rule accepts a negative id, which matches none of its
  // exclusions.
  return look_id >= 0 && look_takes_board_rings(look_id) &&
         look_id != themes::VezodarerTheme::ID;
}

float combo_ring_radius(int combo_tier) {
  return 64.0f + 22.0f * float(combo_tier);
}

CeramicClearLight ceramic_clear_light(const std::vector<Vector2>& cleared_centers,
                                      Vector2 fallback, int combo) {
  // Combo 0 gives 0.09 and combo 16 about 0.24; the exponential levels off, so long combos stay
  // below 0.33.
  return {mean_point(cleared_centers, fallback),
          0.09f + 0.24f * (1.0f - std::exp(-float(combo) / 16.0f))};
}

TrayEntry tray_entry(bool refill) {
  if (!refill) return {};
  // In field order: scale 0.90, opacity 1, growth 0.10 s, then no fade and no stagger.
  return {0.90f, 1.0f, 0.10, 0.0, 0.0};
}

}  // namespace feedback
