#pragma once
// The look-dependent figures of the placement juice and the tray entry: the settle squash of a
// placed tile, which looks take the accent motif, the radiance and the combo rings, the glazed
// ceramic clear light, the surface impulse of a drop, and the tray entry's timings. Pure.

#include <vector>

#include "engine/core/math.hpp"
#include "themes/shared/board_look.hpp"

namespace feedback {

using engine::Vector2;

// A placed tile squashes to `squash`, stretches to (0.985, 1.035) and returns to 1 in
// `return_time` (sine, easing out).
struct SettleSquash {
  Vector2 squash{1.085f, 0.915f};
  double return_time = 0.12;
};
inline constexpr double SETTLE_SQUASH_TIME = 0.045;
inline constexpr double SETTLE_STRETCH_TIME = 0.085;
inline constexpr Vector2 SETTLE_STRETCH{0.985f, 1.035f};
SettleSquash settle_squash(int look_id);

// Glitch, Wasser, Relief and Zudev show no radiance, no combo ring and no board-clear burst.
bool look_takes_board_rings(int look_id);
// The juice motif of a placement: current looks from Porzellan on, except Glitch, Wasser, Relief,
// Zudev and Vezodarer (the layer draws it only for the kinds it knows).
bool look_takes_accent_motif(int look_id);
inline constexpr float ACCENT_POWER_PLAIN = 0.72f;
inline constexpr float ACCENT_POWER_CLEAR = 1.10f;

inline constexpr float BOARD_CLEAR_RING_RADIUS = 370.0f;
inline constexpr int BOARD_CLEAR_BURST = 34;
inline constexpr float BOARD_CLEAR_BURST_POWER = 1.5f;
// The combo ring of a clear of two or more lines.
float combo_ring_radius(int combo_tier);

// `_ceramic_clear_light`: centred on the cleared cells (on `fallback` without any), with a
// strength that grows with the combo toward 0.33.
struct CeramicClearLight {
  Vector2 center;
  float strength = 0.0f;
};
CeramicClearLight ceramic_clear_light(const std::vector<Vector2>& cleared_centers,
                                      Vector2 fallback, int combo);

// The tray entry of a new trio: the first trio grows and fades in piece after piece, a refill
// only pops at full opacity so it is never invisible for a frame.
struct TrayEntry {
  float start_scale = 0.66f;  // times the tray scale
  float start_opacity = 0.0f;
  double grow_time = 0.24;
  double fade_time = 0.12;
  double stagger = 0.035;  // seconds between the pieces
};
TrayEntry tray_entry(bool refill);

inline constexpr double PULSE_TIME = 0.26;

}  // namespace feedback
