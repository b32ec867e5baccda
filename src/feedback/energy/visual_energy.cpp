/*
 * Eases two independent energies toward targets set by the combo level. The vignette's is stepped
 * each frame with the play state and look passed in; the border ring's takes its target and flags
 * from `configure`, and `tick` then moves it. Both cap the frame time, so a long stall cannot make
 * them jump.
 */
#include "feedback/energy/visual_energy.hpp"

#include <algorithm>
#include <cmath>

#include "feedback/effect_math.hpp"
#include "themes/shared/combo_visuals.hpp"

namespace feedback::energy {

float _combo_visual_energy(int combo_level) { return themes::ComboVisuals::energy(combo_level); }

int _combo_visual_tier(int combo_level) { return themes::ComboVisuals::tier(combo_level); }

bool look_wears_board_glow(int look_id, const themes::BoardLook& look) {
  return look_id != kRetroLook && look_id != kLumenLook && look_id != kPencilLook && !look.clay;
}

engine::Color vignette_tint(const themes::BoardLook& look) {
  // Plush is tested first, so a look that is both plush and light gets the pink.
  if (look.plush) return engine::Color::hex_rgb(0xCA2578);
  if (look.light) return look.accent.darkened(0.22f);
  return look.accent;
}

float VignetteModel::target(int combo_level, bool playing) {
  if (!playing || combo_level < 2) return 0.0f;
  return 0.16f + 0.84f * smoothstep(1.0f, 78.0f, float(combo_level));
}

bool VignetteModel::step(double delta, bool moving, bool playing, int combo_level, int look_id,
                         const themes::BoardLook& look) {
  bool retinted = false;
  // Out of play this holds on every call, so the tint is set again and true returned even for an
  // unchanged look. The starting theme of -100 makes the first call set a tint.
  if (!playing || look_id != theme) {
    energy = 0.0f;
    theme = look_id;
    tint = vignette_tint(look);
    retinted = true;
  }
  const float goal = target(combo_level, playing);
  if (moving) {
    const float step = std::min(float(delta), 0.10f);
    // The exponential closes the same share of the gap per second at any frame rate; at the 0.10 s
    // cap that is about 45% in one call.
    energy += (goal - energy) * (1.0f - std::exp(-6.0f * step));
  } else {
    energy = goal;
  }
  return retinted;
}

float VignetteModel::strength(bool moving, float beat, float hit) const {
  // At full energy this swings from 0.77 to 1.0 with the beat. The hit is added outside the
  // energy, so it shows even at combo 0.
  return energy * (0.77f + 0.23f * (moving ? beat : 0.0f)) + 0.20f * hit;
}

void BorderBreathModel::configure(bool enabled, bool moving, int combo_level) {
  active = enabled;
  animated = moving;
  target = _combo_visual_energy(combo_level);
}

void BorderBreathModel::tick(double delta) {
  if (!running()) return;
  const float step = std::min(float(delta), 0.08f);
  energy += (target - energy) * (1.0f - std::exp(-3.0f * step));
  // Uses the energy just eased: 0.16 breaths a second at rest, about 0.71 at the cap.
  phase += engine::kTau * step * (0.16f + 0.16f * std::min(energy * energy, 3.43f));
  phase = std::fmod(phase, engine::kTau);
  if (phase < 0.0f) phase += engine::kTau;
}

float BorderBreathModel::gain(float e, float phase_value) {
  const float breath = 0.5f + 0.5f * std::sin(phase_value);
  return (0.028f + 0.17f * e) * (0.76f + 0.24f * breath);
}

}  // namespace feedback::energy
