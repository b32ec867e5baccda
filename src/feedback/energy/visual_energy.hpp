#pragma once
// The play screen's answer to a running combo apart from the particles: the combo energy and
// tier of the current combo, the vignette's smoothed strength and the glow ring's breath around
// the board frame. Pure: the nodes draw what these compute.

#include "engine/core/math.hpp"
#include "themes/shared/board_look.hpp"

namespace feedback::energy {

// E and T of the shared combo curve for the game's combo level.
float _combo_visual_energy(int combo_level);
int _combo_visual_tier(int combo_level);

// The look ids these effects treat apart.
inline constexpr int kPlushLook = 3;
inline constexpr int kGlitchLook = 7;
inline constexpr int kWaterLook = 8;
inline constexpr int kLumenLook = 9;
inline constexpr int kPencilLook = 14;
inline constexpr int kRetroLook = 15;

// Retro and Lumen light their boards themselves; pencil and clay boards wear no glow either.
bool look_wears_board_glow(int look_id, const themes::BoardLook& look);

// The vignette's colour: the accent, a deep pink on plush, a darker accent on other light looks.
engine::Color vignette_tint(const themes::BoardLook& look);

// The combo vignette over the whole screen: an energy that eases toward the combo's target and
// a strength that pulses with the score heart.
struct VignetteModel {
  float energy = 0.0f;
  int theme = -100;  // the look whose tint is set
  engine::Color tint;

  // The energy the vignette settles at: none below combo 2, 0.16 there, 1.0 from combo 78.
  static float target(int combo_level, bool playing);
  // One frame. `playing` already leaves out Retro and Lumen. Returns true when the tint changed.
  bool step(double delta, bool moving, bool playing, int combo_level, int look_id,
            const themes::BoardLook& look);
  bool visible() const { return energy > 0.01f; }
  // The shader's strength: the energy pulsing with the heart's beat (only while moving) and hit.
  float strength(bool moving, float beat, float hit) const;
};

// The breathing glow ring around the board frame.
struct BorderBreathModel {
  float energy = 0.0f;  // smoothed
  float target = 0.0f;
  float phase = 0.0f;   // 0 .. 2π
  bool active = false;
  bool animated = false;

  // The still ring's phase: breath 0.
  static constexpr float kStillPhase = -engine::kPi / 2;

  void configure(bool enabled, bool moving, int combo_level);
  // The update runs only while shown and moving.
  bool running() const { return active && animated; }
  void tick(double delta);
  // The energy and phase the shader is given: 0 and the still phase while not moving.
  float shader_energy() const { return animated ? energy : 0.0f; }
  float shader_phase() const { return animated ? phase : kStillPhase; }
  // The ring's peak alpha factor the shader applies before its distance falloff.
  static float gain(float energy, float phase);
};

}  // namespace feedback::energy
